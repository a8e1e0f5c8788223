#include "avatar/body.hpp"

#include <algorithm>

#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace avatar {

void Body::init() {
    gm = core::GameManager::getGm();
    bodySr = gameObject().get<engine::SpriteRenderer>();
    refresh();
    isInit = true;
    if (!isRoutineRunning(animRoutine)) animRoutine = startRoutine(anim());
}

// Routines stop with the object; the flap comes back with it.
void Body::onEnable() {
    if (isInit && !isRoutineRunning(animRoutine)) animRoutine = startRoutine(anim());
}

void Body::refresh() {
    if (!gm) return;
    const int tier = gm->getSquidGen().current_tier;
    for (int frame = 1; frame <= kFrameCount; ++frame)
        frames[static_cast<std::size_t>(frame - 1)] =
            gm->resourceSpriteLoad(engine::format("Img/Squid/squid{0}_{1}", tier, frame));
    showFrame(1);
    fitCollider();
}

engine::Routine Body::anim() {
    for (int frame = 1;; frame = frame % kFrameCount + 1) {
        co_await engine::waitSeconds(kFlapInterval);
        showFrame(frame);
    }
}

void Body::showFrame(int frame) {
    const auto& sprite = frames[static_cast<std::size_t>(frame - 1)];
    if (bodySr && sprite) bodySr->setSprite(sprite);
}

// The circle covers the sprite's box, centred on the box whatever the pivot (for a pivot
// at the bottom centre: radius max(w, h) / 2, offset (0, h / 2)).
void Body::fitCollider() {
    if (!bodySr) return;
    const auto& sprite = bodySr->sprite();
    auto* collider = gameObject().get<engine::CircleCollider2D>();
    if (!sprite || !collider) return;
    const engine::Vec2 size = sprite->size();
    collider->setRadius(std::max(size.x, size.y) * 0.5f);
    collider->setOffset({size.x * (0.5f - sprite->pivot.x), size.y * (0.5f - sprite->pivot.y)});
}

}  // namespace avatar
