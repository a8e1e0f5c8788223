#include "companions/swim.hpp"

#include <cmath>

#include "engine/game_object.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace companions {

float deltaAngle(float from, float to) {
    // fmod leaves a value between -360 and 360, so one correction is enough: from 170 to -170
    // gives -340, and adding 360 makes it a turn of 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

void swimTowards(engine::GameObject& obj, engine::Rigidbody2D* body, engine::SpriteRenderer* sr,
                 engine::Vec2 target, float speed, float rotateSpeed, float dt) {
    // From where the last frame's move will leave it, not from where the body stands: with
    // more frames than physics steps a frame may come before that move is made.
    const engine::Vec2 p = body ? body->plannedPosition() : obj.position();
    const engine::Vec2 next = engine::moveTowards(p, target, speed * dt);
    if (body)
        body->movePosition(next);
    else
        obj.setPosition(next);
    const engine::Vec2 d = p - target;
    if (d.sqrLength() < 1e-10f) return;
    const float angle = engine::headingDegrees(d);
    if (sr) sr->flipY = std::fabs(angle) > 90.0f;
    const float current = obj.rotation();
    obj.setRotation(current + deltaAngle(current, angle) * engine::clamp01(rotateSpeed * dt));
}

void placeAt(engine::GameObject& obj, engine::Rigidbody2D* body, engine::Vec2 at) {
    obj.setPosition(at);
    // A move still pending from this frame's swim would carry it back at the next step.
    if (body) body->movePosition(at);
}

}  // namespace companions
