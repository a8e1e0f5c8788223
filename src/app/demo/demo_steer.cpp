#include "app/demo/demo_steer.hpp"

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene.hpp"
#include "engine/ui/joystick.hpp"

namespace app {

using engine::Vec2;

void DemoSteer::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    force = engine::field(fields, "force", force);
    maxSpeed = engine::field(fields, "maxSpeed", maxSpeed);
}

void DemoSteer::awake() {
    body_ = gameObject().get<engine::Rigidbody2D>();
}

Vec2 DemoSteer::steering() const {
    // The on-screen joystick already adds the keyboard's axes to its drag.
    if (const engine::Joystick* joystick = engine::Joystick::find(scene()))
        return joystick->direction();
    const engine::Input& in = scene().input();
    Vec2 dir = in.keyboardAxes;
    if (in.pointerHeld && !in.pointerCapturedByUi) {
        if (const engine::Camera* cam = engine::Camera::main(scene())) {
            const Vec2 target = cam->screenToWorldPoint(in.pointerPosition);
            dir += (target - gameObject().position()).normalized();
        }
    }
    return dir.sqrLength() > 1.0f ? dir.normalized() : dir;
}

void DemoSteer::fixedUpdate() {
    if (!body_) return;
    const Vec2 dir = steering();
    const Vec2 v = body_->velocity();
    // Push until the body swims at full speed in the steered direction; water drag
    // (the body's damping) slows it down when let go.
    if (dot(v, dir) < maxSpeed) body_->addForce(dir * force);
}

}  // namespace app
