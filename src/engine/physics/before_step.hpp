#pragma once

// What each body and collider does before a step, inline: the world's pass visits every one
// of them each step, and in a busy sea most are swimming fish with a move to place.

#include "engine/layers.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_internal.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {

// A kinematic body that nothing can feel moving (only sensors, no joints, no velocity of
// its own) is placed instead of moved by velocity, and kept asleep: Box2D then neither
// solves it as an island of its own nor sweeps its fixtures in every substep. Trigger
// contacts are tested at the end pose either way, and nothing reads a sensor's velocity
// inside the step.
// Whether it carries only sensors and no joints is kept from step to step: fixtures and
// joints change seldom, and each change says so (shapesChanged).
inline bool Rigidbody2D::placedInsteadOfMoved() const {
    if (bodyType_ == BodyType::Static) return true;
    if (bodyType_ != BodyType::Kinematic) return false;
    if (mayHaveVelocity_) {
        if (body_->GetAngularVelocity() != 0 || body_->GetLinearVelocity().LengthSquared() > 0)
            return false;
        mayHaveVelocity_ = false;
    }
    if (sensorsOnly_ < 0) {
        bool only = body_->GetJointList() == nullptr;
        for (const b2Fixture* f = body_->GetFixtureList(); f && only; f = f->GetNext())
            only = f->IsSensor();
        sensorsOnly_ = only ? 1 : 0;
    }
    return sensorsOnly_ != 0;
}

// True when afterStep has work: a top-level body that stood still or was placed (its
// object already has its pose) has none. The colliders on the body come first: they follow
// changes of their object's layer and scale (`masks` as in syncBeforeStep). One rebuilt for
// a new scale makes a new fixture at the head of the list, past the walk.
// They are looked at only when their object says something they are built from changed,
// or the layers' masks did.
inline bool Rigidbody2D::beforeStep(float seconds, float substep, const StepPass& pass) {
    movingLinear_ = movingAngular_ = false;
    if (!body_ || !body_->IsEnabled()) {
        moveTarget_.reset();
        moveAngle_.reset();
        return false;
    }
    GameObject& obj = gameObject();
    if (pass.resyncColliders || obj.physicsInputsChanged()) {
        obj.clearPhysicsInputsChanged();
        for (b2Fixture* f = body_->GetFixtureList(); f;) {
            b2Fixture* next = f->GetNext();
            if (Collider2D* c = colliderOf(f)) c->syncBeforeStep(pass.masks);
            f = next;
        }
    }
    if (bodyType_ != BodyType::Dynamic && (moveTarget_ || moveAngle_) && placedInsteadOfMoved())
        return placeMove(pass.rootAtIdentity);
    return prepareStep(seconds, substep);
}

// One placement for the object's new pose and the move together; the world makes all of a
// step's placements at once. What the move does not set comes from the object when code
// may have moved it, else from the body. Under a root at the identity, the object's world
// pose is its local one: a swimming fish's pose is written as it is.
inline bool Rigidbody2D::placeMove(bool rootAtIdentity) {
    GameObject& obj = gameObject();
    const bool top = isTopLevel(obj);
    const bool fromObject = !top || obj.poseChangedByCode();
    const Vec2 p = moveTarget_  ? *moveTarget_
                   : fromObject ? obj.position()
                                : fromB2(body_->GetPosition());
    const float a = moveAngle_   ? *moveAngle_ * kDegToRad
                    : fromObject ? (top ? obj.localRotation() : obj.rotation()) * kDegToRad
                                 : body_->GetAngle();
    world_->place(*body_, p, a);
    if (top && rootAtIdentity)
        obj.setLocalPoseFromPhysics(p, a * kRadToDeg);
    else
        obj.setWorldPoseFromPhysics(p, a * kRadToDeg);
    moveTarget_.reset();
    moveAngle_.reset();
    return !top;
}

// Follows changes of layer and scale, and moves its own static body with the object.
// `masks` are the layers' collision masks, as the step found them.
inline Collider2D::Sync Collider2D::syncBeforeStep(const std::uint32_t* masks) {
    if (!fixture_ || !isActiveAndEnabled()) return Sync::None;
    GameObject& obj = gameObject();
    const int layer = obj.layer();
    const std::uint32_t mask =
        layer >= 0 && layer < Layers::kMaxLayers ? masks[layer] : Layers::collisionMask(layer);
    if (layer != builtLayer_ || mask != builtMask_) {
        builtLayer_ = layer;
        builtMask_ = mask;
        fixture_->Refilter();
    }
    if (obj.components().size() != listenersAmong_) findListeners();
    const bool top = isTopLevel(obj);
    if (obj.poseChangedByCode() && (top ? obj.localScale() : obj.lossyScale()) != builtScale_)
        rebuild();
    if (!ownBody_) return Sync::OnRigidbody;
    // Its own body was put where its object is when the object came into the world or last
    // moved, and after each step (by then only physics can have moved a parent): only a
    // move by code since, of the object or a parent, can have left it elsewhere.
    if (obj.poseChangedByCode()) followOwnBody();
    return top ? Sync::OwnBody : Sync::OwnBodyUnderAParent;
}

}  // namespace engine
