#pragma once

// Shared by the physics sources only: conversions to Box2D and the pose helpers.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>

#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/scene.hpp"

namespace engine {

class Collider2D;

// Switches Box2D's step profiling off (see box2d_timer.cpp); true.
bool box2dTimerOff();

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// The smallest difference between two angles in radians, in [-pi, pi].
inline float angleDifference(float a, float b) {
    return std::remainder(a - b, 2.0f * kPi);
}

inline Collider2D* colliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Objects at the top of the scene change their world pose only when code moves them (or
// physics writes them); deeper ones also when an ancestor moves.
inline bool isTopLevel(const GameObject& obj) {
    return obj.parent() == nullptr;
}

inline void teleport(b2Body& body, const GameObject& obj) {
    body.SetTransform(toB2(obj.position()), obj.rotation() * kDegToRad);
    if (body.GetType() == b2_dynamicBody) body.SetAwake(true);
}

// Puts a body that does not move by itself where its object is, if it is elsewhere.
inline void followObject(b2Body& body, const GameObject& obj) {
    if (!obj.poseChangedByCode() && isTopLevel(obj)) return;
    const b2Vec2 p = toB2(obj.position());
    const float a = obj.rotation() * kDegToRad;
    constexpr float kSamePosition = 1e-8f;  // squared metres
    constexpr float kSameAngle = 1e-5f;     // radians
    if ((p - body.GetPosition()).LengthSquared() <= kSamePosition &&
        std::fabs(angleDifference(a, body.GetAngle())) <= kSameAngle)
        return;
    body.SetTransform(p, a);
}

}  // namespace engine
