#pragma once

// Shared by the physics sources only: conversions to Box2D and the pose helpers.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/scene.hpp"

namespace engine {

class Collider2D;

// What the pass before a step found once for all bodies: the layers' collision masks,
// whether colliders must be looked at again whether or not their object changed (a mask
// did), and whether the scene's root stands at the identity (so that an object right under
// it has its world pose as its local one).
struct StepPass {
    const std::uint32_t* masks = nullptr;
    bool resyncColliders = false;
    bool rootAtIdentity = false;
};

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
    const float d = a - b;
    // Most differences are small: only those past a half turn are wrapped (by whole turns).
    if (std::fabs(d) <= kPi) return d;
    return d - 2.0f * kPi * std::nearbyint(d / (2.0f * kPi));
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

// How an object's world pose differs from its body's: the object's pose is put in `p`
// and `a` (radians) unless it cannot differ (a top-level object not moved by code).
enum class PoseChange { None, Turned, Moved };
inline PoseChange poseChange(const b2Body& body, const GameObject& obj, b2Vec2& p, float& a) {
    if (!obj.poseChangedByCode() && isTopLevel(obj)) return PoseChange::None;
    p = toB2(obj.position());
    a = obj.rotation() * kDegToRad;
    constexpr float kSamePosition = 1e-8f;  // squared metres
    constexpr float kSameAngle = 1e-5f;     // radians
    if ((p - body.GetPosition()).LengthSquared() > kSamePosition) return PoseChange::Moved;
    return std::fabs(angleDifference(a, body.GetAngle())) > kSameAngle ? PoseChange::Turned
                                                                       : PoseChange::None;
}

// The displacement to give Box2D for a proxy that moved by `motion` in a step: about four
// steps of it (Box2D stretches a box four times the displacement), at most 0.36 m.
inline b2Vec2 reachAhead(b2Vec2 motion) {
    constexpr float kStepsAhead = 4.0f;  // times Box2D's own four
    constexpr float kMostAhead = 0.09f;  // times four: within the placement's 0.4 m
    const float length = motion.Length();
    if (length > 0) motion *= std::min(kStepsAhead, kMostAhead / length);
    return motion;
}

// Moves the broadphase proxies of a body about to be placed at `xf` as Box2D does for the
// bodies it moves itself, only reaching further: a proxy that leaves its box gets one
// stretched ahead along the motion (Box2D stretches it four times the displacement given),
// here by about sixteen steps of it, so a body placed a little further every step is put
// back in the tree, and looked for new pairs, seldom. Past 0.4 m ahead the placement
// itself (SetTransform) would find the box too big and shrink it again. The placement then
// finds every proxy inside its box. A proxy's box is the first member of its record, which
// is how a fixture's proxy ids are found.
inline void moveProxiesAhead(b2BroadPhase& broadPhase, b2Body& body, const b2Transform& xf) {
    constexpr float kLargest = 5 * b2_aabbExtension;  // a box no larger is kept
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        const int children = f->GetShape()->GetChildCount();
        for (int i = 0; i < children; ++i) {
            const auto* proxy = reinterpret_cast<const b2FixtureProxy*>(&f->GetAABB(i));
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, xf, i);
            // Most steps the proxy is still well inside its box, and the placement would
            // leave it there (it shrinks a box over 0.5 m too big): nothing to move.
            const b2AABB& tree = broadPhase.GetFatAABB(proxy->proxyId);
            b2AABB roomy = box;
            roomy.lowerBound -= b2Vec2(kLargest, kLargest);
            roomy.upperBound += b2Vec2(kLargest, kLargest);
            if (tree.Contains(box) && roomy.Contains(tree)) continue;
            broadPhase.MoveProxy(proxy->proxyId, box, reachAhead(xf.p - body.GetPosition()));
        }
    }
}

// Puts a body that does not move by itself where its object is, if it is elsewhere.
inline void followObject(b2Body& body, const GameObject& obj) {
    b2Vec2 p;
    float a = 0;
    if (poseChange(body, obj, p, a) != PoseChange::None) body.SetTransform(p, a);
}

}  // namespace engine
