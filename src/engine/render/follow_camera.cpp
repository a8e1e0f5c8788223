/*
 * Eases the object towards a goal in lateUpdate, carrying the spring's velocity from frame to
 * frame. A target path read by load stays pending until the template callback or lateUpdate's
 * scene search finds the object; without a target nothing moves.
 */
#include "engine/render/follow_camera.hpp"

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/scene.hpp"

namespace engine {

namespace {

// A critically damped spring towards `to` (no overshoot for a still target), stable for
// any frame length.
Vec2 smoothDamp(Vec2 from, Vec2 to, Vec2& velocity, float smoothTime, float dt) {
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays within 0..1 for x >= 0, so a long frame cannot blow up. With
    // smoothTime 0.5 and dt 0.25, x is 1 and decay is 1 / 2.715, about 0.37.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec2 change = from - to;
    const Vec2 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    Vec2 out = to + (change + temp) * decay;
    // Do not pass the target.
    if (dot(to - from, out - to) > 0.0f) {
        out = to;
        velocity = {};
    }
    return out;
}

}  // namespace

void FollowCamera::load(const nlohmann::json& fields, TemplateContext& context) {
    Component::load(fields, context);
    offset = fieldVec2(fields, "offset", offset);
    smoothTime = field(fields, "smoothTime", smoothTime);
    pendingTargetPath_ = field(fields, "target", std::string());
    if (pendingTargetPath_.empty()) return;
    context.later([this, &context] {
        if (GameObject* t = context.find(pendingTargetPath_)) {
            target = t;
            pendingTargetPath_.clear();
        }
    });
}

FollowCamera::~FollowCamera() {
    // onDisable clears the flag, so an object already taken off the list is not removed twice.
    if (listed_) scene().followCameraLive(*this, false);
}

void FollowCamera::onEnable() {
    // Speed left from before a disable would otherwise lurch the first eased frame.
    velocity_ = {};
    scene().followCameraLive(*this, true);
    listed_ = true;
}

void FollowCamera::onDisable() {
    scene().followCameraLive(*this, false);
    listed_ = false;
}

void FollowCamera::snapToTarget() {
    if (!target) return;
    gameObject().setPosition(goal());
    velocity_ = {};
}

void FollowCamera::lateUpdate() {
    if (!target && !pendingTargetPath_.empty()) {
        // A scene file builds its objects one by one; the target may come after the camera.
        if (GameObject* t = scene().find(pendingTargetPath_)) {
            target = t;
            pendingTargetPath_.clear();
        }
    }
    if (!target) return;
    const float dt = scene().clock().deltaTime;
    // Tested before dt, so snapping works even in a zero-length frame, and smoothDamp never
    // divides by zero.
    if (smoothTime <= 0.0f) {
        snapToTarget();
        return;
    }
    if (dt <= 0.0f) return;
    gameObject().setPosition(
        smoothDamp(gameObject().position(), goal(), velocity_, smoothTime, dt));
}

Vec2 FollowCamera::goal() const {
    const Vec2 wanted = target->position() + offset;
    return bound ? bound(wanted) : wanted;
}

}  // namespace engine
