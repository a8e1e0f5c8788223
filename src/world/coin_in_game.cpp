/*
 * Gives the pooled eatable its coin behaviour. The template load fetches the five sprites once,
 * and each spawn then runs init, which restarts the base life, stores the value and picks the
 * sprite by type key. A bite through dmg finishes the coin at once, kill reports the stored value,
 * and deSpawn hands over to the base fade-out.
 */
#include "world/coin_in_game.hpp"

#include "engine/json_fields.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"

namespace world {

namespace {

std::shared_ptr<const engine::Sprite> spriteField(engine::Scene& scene,
                                                  const nlohmann::json& fields, const char* key) {
    const std::string path = engine::field(fields, key, std::string());
    // An absent or empty field gives a null sprite without asking the resources for an empty path.
    return path.empty() ? nullptr : scene.resources().sprite(path);
}

}  // namespace

void CoinInGame::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    EatableInGame::load(fields, context);
    coinSprite = spriteField(scene(), fields, "coinSprite");
    dalgonaSquareSprite = spriteField(scene(), fields, "dalgonaSquareSprite");
    dalgonaCircleSprite = spriteField(scene(), fields, "dalgonaCircleSprite");
    dalgonaTriangleSprite = spriteField(scene(), fields, "dalgonaTriangleSprite");
    dalgonaUmbrellaSprite = spriteField(scene(), fields, "dalgonaUmbrellaSprite");
}

void CoinInGame::init(int injectedCoin, std::string injectedFishKey, std::string injectedTypeKey) {
    // Must come first: it looks up the renderer used below and makes the body dynamic before
    // dropPush applies a force to it.
    initEatable("coin", true);
    fishKey = std::move(injectedFishKey);
    typeKey = std::move(injectedTypeKey);
    coin = injectedCoin;
    if (engine::SpriteRenderer* r = renderer()) r->setSprite(spriteFor(typeKey));
    dropPush();
}

// Keys match exactly, and the returned reference points at a member, so it is valid only while
// this component lives.
const std::shared_ptr<const engine::Sprite>& CoinInGame::spriteFor(const std::string& key) const {
    if (key == "dalgona_square") return dalgonaSquareSprite;
    if (key == "dalgona_circle") return dalgonaCircleSprite;
    if (key == "dalgona_triangle") return dalgonaTriangleSprite;
    if (key == "dalgona_umbrella") return dalgonaUmbrellaSprite;
    return coinSprite;
}

bool CoinInGame::dmg(float /*injectedDmg*/) {
    isDead = true;
    return true;
}

// Changes nothing: a coin initialised with 5 returns 5.0 however often it is asked.
float CoinInGame::kill(int /*injectedTier*/) {
    return static_cast<float>(coin);
}

void CoinInGame::deSpawn() {
    fadeOutThenDespawn();
}

}  // namespace world
