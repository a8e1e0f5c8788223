/*
 * Keeps one arrow on a ring around the squid, pointing at its target. init binds the target and
 * fades the arrow in, fixedUpdate places and turns it on each physics step, and inActive unbinds
 * it and starts the fade-out, whose completion gives the object back to the pool. The active flag
 * separates these phases, so the arrow holds still while it fades out.
 */
#include "world/fish_indicator.hpp"

#include <cmath>

#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "world/pool_manager.hpp"

namespace world {

namespace {

constexpr float kShownAlpha = 0.75f;

void collectRenderers(engine::GameObject& obj, std::vector<engine::SpriteRenderer*>& out) {
    if (auto* sr = obj.get<engine::SpriteRenderer>()) out.push_back(sr);
    for (const auto& child : obj.children()) collectRenderers(*child, out);
}

// The turn from `from` towards `to` by the shorter way, a fraction `t` of it.
float lerpAngle(float from, float to, float t) {
    // From 170 to -170 the raw difference is -340, corrected to 20; with t = 0.2 the result is
    // 174.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void FishIndicator::init(EatableInGame& injectEig) {
    // gm doubles as a first-use flag: once it is found, a reused instance does not collect its
    // renderers again.
    if (!gm) {
        gm = core::GameManager::getGm();
        collectRenderers(gameObject(), renderers);
    }
    fade(0.0f, kShownAlpha, false);
    eig = engine::Ref<EatableInGame>(&injectEig);
    active = true;
}

// Fades run on real time, so arrows come and go while the game is paused too.
void FishIndicator::fade(float from, float to, bool thenBack) {
    engine::TweenManager& tweens = scene().tweens();
    // Drops a fade still running on this object, so two tweens never write alpha at once.
    tweens.killAll(gameObject());
    alpha = from;
    const auto apply = [this](float a) {
        alpha = a;
        for (engine::SpriteRenderer* sr : renderers) sr->color.a = a;
    };
    apply(from);
    engine::Tween tween = tweens
                              .tweenFloat(
                                  gameObject(), [this] { return alpha; }, apply, to, 1.0f)
                              .setUpdateRealTime();
    if (thenBack) tween.onComplete([this] { PoolManager::Despawn(gameObject()); });
}

void FishIndicator::fixedUpdate() {
    if (!active) return;
    EatableInGame* target = eig.get();
    const core::SquidAvatar* squid = gm ? gm->getSquidInGame() : nullptr;
    if (!target || !target->gameObject().activeInHierarchy() || !squid) {
        inActive();
        return;
    }
    const engine::Vec2 p = target->gameObject().position();
    const engine::Vec2 s = squid->gameObject().position();
    const engine::Vec2 half = gm->getScreenSize();
    // The edge of the view counts as in view.
    if (p.x >= s.x - half.x && p.x <= s.x + half.x && p.y >= s.y - half.y && p.y <= s.y + half.y) {
        inActive();
        return;
    }
    // The ring's radius is one unit less than half the view's width: with half.x = 5 and a fish at
    // (30, 40) from the squid, the offset is (2.4, 3.2). The target is outside the view here, so p
    // - s is not zero.
    const engine::Vec2 toward = (p - s).normalized() * (half.x - 1.0f);
    gameObject().setPosition(s + toward);
    const float angle = std::atan2(toward.y, toward.x) * 180.0f / 3.14159265f;
    const float turned =
        lerpAngle(gameObject().localRotation(), angle, 10.0f * engine::Clock::kFixedStep);
    gameObject().setLocalRotation(turned);
    // The fish's picture on the ring stays upright however the arrow turns.
    if (engine::GameObject* icon = gameObject().find("icon")) icon->setLocalRotation(-turned);
}

void FishIndicator::inActive() {
    if (!active) return;
    // Cleared before the fade so that it starts once per binding; restarted on each step, it would
    // never finish and the arrow would never go back.
    active = false;
    eig = {};
    fade(kShownAlpha, 0.0f, true);
}

}  // namespace world
