#include "avatar/body.hpp"

#include <algorithm>
#include <cmath>

#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"

namespace avatar {

void Body::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    squashAmount = engine::field(fields, "squashAmount", squashAmount);
    squashSeconds = engine::field(fields, "squashSeconds", squashSeconds);
}

void Body::squash() {
    if (squashSeconds > 0.0f && squashAmount != 0.0f) squashAge = 0.0f;
}

void Body::update() {
    if (squashAge < 0.0f) return;
    squashAge += scene().clock().deltaTime;
    if (squashAge >= squashSeconds) {
        squashAge = -1.0f;
        gameObject().setLocalScale({1.0f, 1.0f});
        return;
    }
    // Out and back along half a sine.
    const float s = squashAmount * std::sin(engine::kPi * squashAge / squashSeconds);
    gameObject().setLocalScale({1.0f + s, 1.0f - s});
}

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
// at the bottom centre: radius max(w, h) / 2, offset (0, h / 2)). It is the circle of the
// rigid body the body moves with, so the squid is stopped where the edge of its body meets
// rock; a circle on an object of its own would only follow the body through the rock.
void Body::fitCollider() {
    if (!bodySr) return;
    const auto& sprite = bodySr->sprite();
    const engine::GameObject* owner = bodyRigidbodyObject();
    auto* collider = owner ? owner->get<engine::CircleCollider2D>() : nullptr;
    if (!sprite || !collider) return;
    const engine::Vec2 size = sprite->size();
    const engine::Vec2 centre{size.x * (0.5f - sprite->pivot.x), size.y * (0.5f - sprite->pivot.y)};
    const auto largest = [](engine::Vec2 scale) {
        return std::max(std::fabs(scale.x), std::fabs(scale.y));
    };
    const float ownerScale = largest(owner->lossyScale());
    const float scale = ownerScale > 0.0f ? largest(gameObject().lossyScale()) / ownerScale : 1.0f;
    collider->setRadius(std::max(size.x, size.y) * 0.5f * scale);
    collider->setOffset(owner->inverseTransformPoint(gameObject().transformPoint(centre)));
}

const engine::GameObject* Body::bodyRigidbodyObject() const {
    const auto* rb = gameObject().getInParent<engine::Rigidbody2D>();
    return rb ? &rb->gameObject() : &gameObject();
}

}  // namespace avatar
