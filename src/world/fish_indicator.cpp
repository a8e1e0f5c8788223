#include "world/fish_indicator.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/math.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "world/indicator_ring.hpp"
#include "world/pool_manager.hpp"

namespace world {

namespace {

constexpr float kShownAlpha = 0.75f;
constexpr float kDegrees = 180.0f / 3.14159265f;

// The arrows that point now, of every scene; each finds its neighbours here.
std::vector<FishIndicator*>& pointing() {
    static std::vector<FishIndicator*> arrows = [] {
        std::vector<FishIndicator*> v;
        v.reserve(64);
        return v;
    }();
    return arrows;
}

void forget(FishIndicator* arrow) {
    auto& arrows = pointing();
    arrows.erase(std::remove(arrows.begin(), arrows.end(), arrow), arrows.end());
}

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

void FishIndicator::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    PointingIndicator::load(fields, context);
    spacing = engine::field(fields, "spacing", spacing);
}

void FishIndicator::awake() {
    PointingIndicator::awake();
    renderers.clear();
    collectRenderers(gameObject(), renderers);
}

void FishIndicator::onDestroy() {
    forget(this);
}

void FishIndicator::init(EatableInGame& injectEig) {
    if (!gm) gm = core::GameManager::getGm();
    fade(0.0f, kShownAlpha, false);
    eig = engine::Ref<EatableInGame>(&injectEig);
    active = true;
    // Its way is known from the start, so arrows that step before it this step make room.
    if (const core::SquidAvatar* squid = gm ? gm->getSquidInGame() : nullptr) {
        const engine::Vec2 d = injectEig.gameObject().position() - squid->gameObject().position();
        if (d.x != 0.0f || d.y != 0.0f) wanted = std::atan2(d.y, d.x) * kDegrees;
    }
    if (std::find(pointing().begin(), pointing().end(), this) == pointing().end())
        pointing().push_back(this);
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
    const engine::Vec2 toward = (p - s).normalized();
    wanted = std::atan2(toward.y, toward.x) * kDegrees;
    const float radius = half.x - 1.0f;
    shown = placeOnRing(radius);
    const float rad = shown / kDegrees;
    gameObject().setPosition(s + engine::Vec2{std::cos(rad), std::sin(rad)} * radius);
    const float turned =
        lerpAngle(gameObject().localRotation(), shown, 10.0f * engine::Clock::kFixedStep);
    gameObject().setLocalRotation(turned);
    // The fish's picture on the ring stays upright however the arrow turns.
    if (engine::GameObject* icon = gameObject().find("icon")) icon->setLocalRotation(-turned);
}

float FishIndicator::placeOnRing(float radius) const {
    // Arrows that have not stepped yet this step take their last wanted way.
    std::array<float, 64> angles{};
    std::size_t n = 0, mine = 0;
    for (FishIndicator* arrow : pointing()) {
        if (&arrow->scene() != &scene() || !arrow->active || n == angles.size()) continue;
        if (arrow == this) mine = n;
        angles[n++] = arrow->wanted;
    }
    if (n < 2 || radius <= 0.0f) return wanted;
    spreadOnRing(std::span<float>(angles.data(), n), spacing / radius * kDegrees);
    return angles[mine];
}

void FishIndicator::inActive() {
    if (!active) return;
    forget(this);
    active = false;
    eig = {};
    fade(kShownAlpha, 0.0f, true);
}

}  // namespace world
