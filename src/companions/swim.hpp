#pragma once

#include "engine/math.hpp"

namespace engine {
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace companions {

// One frame of a companion's swim towards `target`: the body moves at most `speed` × `dt`
// (applied at the next physics step), the sprite mirrors vertically when the heading
// points right so the creature stays upright, and the object turns towards the heading by
// the factor `rotateSpeed` × `dt`. The art faces left, so the heading is taken from the
// target to the creature.
void swimTowards(engine::GameObject& obj, engine::Rigidbody2D* body, engine::SpriteRenderer* sr,
                 engine::Vec2 target, float speed, float rotateSpeed, float dt);

// Puts a companion at `at` at once (a teleport), cancelling any swim move still pending.
void placeAt(engine::GameObject& obj, engine::Rigidbody2D* body, engine::Vec2 at);

// The short way round from `from` to `to`, in (-180, 180].
float deltaAngle(float from, float to);

}  // namespace companions
