#include "world/meat_in_game.hpp"

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "engine/tween/tween_manager.hpp"

namespace world {

void MeatInGame::init(Meat stat) {
    initEatable("meat", true);
    if (renderer()) {
        // One pulsing tween per life, however often the object comes back from the pool.
        outlineTween.kill();
        dummyMat = kOutlineFrom;
        outlineTween = scene()
                           .tweens()
                           .tweenColor(
                               gameObject(), [this] { return dummyMat; },
                               [this](engine::Color c) { dummyMat = c; }, kOutlineTo, 1.0f)
                           .from(kOutlineFrom)
                           .setLoops(-1, engine::LoopType::Yoyo);
    }
    meat = stat;
    dropPush();
}

// A waiting instance keeps no looping tween alive.
void MeatInGame::onMessage(const std::string& name) {
    if (name == "OnDespawn") outlineTween.kill();
}

void MeatInGame::fixedUpdate() {
    if (engine::SpriteRenderer* r = renderer())
        r->setColor(engine::SpriteRenderer::kOutlineColor, dummyMat);
}

bool MeatInGame::dmg(float /*injectedDmg*/) {
    isDead = true;
    return true;
}

float MeatInGame::kill(int /*injectedTier*/) {
    return meat.exp;
}

void MeatInGame::deSpawn() {
    fadeOutThenDespawn();
}

}  // namespace world
