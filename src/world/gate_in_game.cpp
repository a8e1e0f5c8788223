/*
 * Ties one gate in the scene to its saved broken flag: setUp reads the flag and switches a broken
 * gate off, while deSpawn writes it and destroys the object. Until a game manager exists, update
 * keeps retrying setUp. Bites arrive through dmg, which counts calls and ignores the amount of
 * damage.
 */
#include "world/gate_in_game.hpp"

#include "adapters/preferences.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "engine/json_fields.hpp"

namespace world {

void GateInGame::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    EatableInGame::load(fields, context);
    followLevel = engine::field(fields, "followLevel", followLevel);
}

void GateInGame::awake() {
    setUp();
}

// A gate placed before the game controller in the scene waits for it; it cannot be
// grabbed before its first frame anyway.
void GateInGame::update() {
    if (!isSetUp) setUp();
}

void GateInGame::setUp() {
    core::GameManager* controller = core::GameManager::getGm();
    if (!controller) return;
    // Set before the flag is read, so a broken gate counts as set up too.
    isSetUp = true;
    if (controller->prefs().getInt(core::prefIsGateBreakKey(followLevel),
                                   core::kPrefIsGateBreakDefault) > 0) {
        gameObject().setActive(false);
        return;
    }
    initEatable("gate", false);
    block = gameObject().find("block");
}

bool GateInGame::isFollow() const {
    return gm && gm->getSquidGen().current_level >= followLevel;
}

bool GateInGame::attach(engine::GameObject& targetObj, engine::Vec2 pos, int order) {
    if (block) block->setActive(false);
    return EatableInGame::attach(targetObj, pos, order);
}

bool GateInGame::dmg(float /*injectedDmg*/) {
    --hp;
    if (hp <= 0) isDead = true;
    return isDead;
}

float GateInGame::kill(int /*injectedTier*/) {
    return 0.0f;
}

void GateInGame::deSpawn() {
    // The key is built from followLevel, so gates with the same level share one flag.
    if (gm) gm->prefs().setInt(core::prefIsGateBreakKey(followLevel), 1);
    gameObject().destroy();
}

}  // namespace world
