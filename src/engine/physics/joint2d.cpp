/*
 * Ties an object's Rigidbody2D to another body, or to a point in the world, through a Box2D joint
 * that can be dropped and made again at any time from the fields kept here. Changes of connection
 * or anchor are reported to the world, and rebuild then makes the joint through the subclass's
 * createJoint; limits, length and spring go straight to a live joint. A distance joint acting as a
 * rope is also taken out of the simulation while it hangs well short of its full length, and
 * beforeStep puts it back before it can pull tight.
 */
#include "engine/physics/joint2d.hpp"

#include <algorithm>

#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/physics/physics_internal.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {

// The joint is destroyed while world_ is still set, since destroyJoint needs it.
Joint2D::~Joint2D() {
    destroyJoint();
    if (world_) world_->removeJoint(*this);
}

// Registers on first use. After worldGone it stays null, so a late setter cannot register the
// joint again.
PhysicsWorld* Joint2D::world() {
    if (!world_ && !worldGone_) {
        world_ = &scene().physics();
        world_->addJoint(*this);
    }
    return world_;
}

// The Box2D joint goes with its world, so the pointer is only forgotten.
void Joint2D::worldGone() {
    world_ = nullptr;
    worldGone_ = true;
    joint_ = nullptr;
}

void Joint2D::changed() {
    if (PhysicsWorld* w = world()) w->jointChanged(*this);
}

void Joint2D::setConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    // Kept apart from the pointer, so that a joint meant for the world is not confused with one
    // whose connected body is missing.
    toWorld_ = body == nullptr;
    // A new number makes a hinge take a fresh reference angle at its next build, even when the
    // same body is set again.
    ++connection_;
    changed();
}

void Joint2D::setAnchor(Vec2 local) {
    anchor_ = local;
    changed();
}

void Joint2D::setConnectedAnchor(Vec2 local) {
    connectedAnchor_ = local;
    changed();
}

void Joint2D::setEnableCollision(bool on) {
    enableCollision_ = on;
    changed();
}

// Body B is the joint's own object and body A the connected one, in every createJoint here.
// Without a joint the anchor is worked out from the object's pose; its scale is not applied.
Vec2 Joint2D::worldAnchor() const {
    if (joint_) return fromB2(joint_->GetAnchorB());
    const GameObject& obj = gameObject();
    return obj.position() + rotate(anchor_, obj.rotation());
}

Vec2 Joint2D::worldConnectedAnchor() const {
    if (joint_) return fromB2(joint_->GetAnchorA());
    // For a joint to the world, the connected anchor is already a world position.
    if (toWorld_) return connectedAnchor_;
    if (const Rigidbody2D* rb = connectedBody_.get())
        return rb->position() + rotate(connectedAnchor_, rb->rotation());
    return connectedAnchor_;
}

void Joint2D::onEnable() {
    // A joint kept while the object was inactive is still good and is used again.
    if (!joint_) changed();
}

void Joint2D::onDisable() {
    // An object taken out of the world disables its body, which idles the joint; only a
    // disabled joint component lets go.
    if (gameObject().activeInHierarchy()) destroyJoint();
}

// Needs world_ to be set already. Null when a body was meant but is missing, which leaves the
// joint unmade.
b2Body* Joint2D::connectedB2Body() {
    if (toWorld_) return &world_->groundBody();
    Rigidbody2D* rb = connectedBody_.get();
    return rb ? rb->ensureBody() : nullptr;
}

void Joint2D::rebuild() {
    // Cleared before any early return, so a joint that cannot be made now ends up unjointed rather
    // than slack or still waiting.
    dirty_ = false;
    slack_ = false;
    destroyJoint();
    if (!world() || !isActiveAndEnabled()) return;
    Rigidbody2D* own = gameObject().get<Rigidbody2D>();
    if (!own) {
        log().warn("{}: a joint needs a Rigidbody2D on its object", gameObject().name());
        return;
    }
    b2Body* bodyB = own->ensureBody();
    b2Body* bodyA = connectedB2Body();
    // Box2D does not accept a joint between a body and itself.
    if (!bodyA || !bodyB || bodyA == bodyB) return;
    joint_ = createJoint(world_->box2d(), *bodyA, *bodyB);
    // A jointed body may not be placed instead of moved, so both bodies must work that out again.
    Rigidbody2D::shapesChanged(bodyA);
    Rigidbody2D::shapesChanged(bodyB);
    if (joint_) joint_->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(this);
}

void Joint2D::destroyJoint() {
    if (joint_ && world_) {
        // The bodies are reached through the joint, so they are told before it is destroyed.
        Rigidbody2D::shapesChanged(joint_->GetBodyA());
        Rigidbody2D::shapesChanged(joint_->GetBodyB());
        world_->box2d().DestroyJoint(joint_);
    }
    joint_ = nullptr;
    slack_ = false;
}

void Joint2D::load(const nlohmann::json& fields, TemplateContext& context) {
    Component::load(fields, context);
    anchor_ = fieldVec2(fields, "anchor", anchor_);
    connectedAnchor_ = fieldVec2(fields, "connectedAnchor", connectedAnchor_);
    enableCollision_ = field(fields, "enableCollision", enableCollision_);
    // The default marks a missing key, which leaves the connection as it was. A path that is given
    // but finds nothing still turns the joint away from the world.
    const std::string path = field(fields, "connectedBody", std::string("\x01"));
    if (path == "\x01") return;  // absent: the world
    toWorld_ = false;
    // Looked up later, as the named object may not be made yet. The context is held by reference
    // and must live until then. If nothing is found, connectedBody_ is null with toWorld_ false,
    // so no joint is made.
    context.later([this, &context, path] {
        GameObject* target = context.find(path);
        Rigidbody2D* rb = target ? target->get<Rigidbody2D>() : nullptr;
        if (!rb)
            log().warn("{}: joint's connectedBody \"{}\" has no Rigidbody2D", gameObject().name(),
                       path);
        connectedBody_ = rb;
        ++connection_;
    });
}

// Hinge.

void HingeJoint2D::setUseLimits(bool on) {
    useLimits_ = on;
    if (auto* j = static_cast<b2RevoluteJoint*>(joint())) j->EnableLimit(on);
}

// Accepts the limits in either order: (30, -10) is kept as -10 to 30.
void HingeJoint2D::setLimits(float lowerDegrees, float upperDegrees) {
    lowerAngle_ = std::min(lowerDegrees, upperDegrees);
    upperAngle_ = std::max(lowerDegrees, upperDegrees);
    if (auto* j = static_cast<b2RevoluteJoint*>(joint()))
        j->SetLimits(lowerAngle_ * kDegToRad, upperAngle_ * kDegToRad);
}

float HingeJoint2D::jointAngle() const {
    const auto* j = static_cast<const b2RevoluteJoint*>(joint());
    return j ? j->GetJointAngle() * kRadToDeg : 0.0f;
}

b2Joint* HingeJoint2D::createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) {
    // The angle between the bodies is taken once per connection and kept through rebuilds. If B
    // stood at 30 degrees to A when first joined and a rebuild finds it at 50, the joint angle
    // reads 20; a fresh reference would call that 0 and shift the limits.
    if (!referenceAngle_ || referenceConnection_ != connection_) {
        referenceAngle_ = bodyB.GetAngle() - bodyA.GetAngle();
        referenceConnection_ = connection_;
    }
    b2RevoluteJointDef def;
    def.bodyA = &bodyA;
    def.bodyB = &bodyB;
    def.localAnchorA = toB2(connectedAnchor());
    def.localAnchorB = toB2(anchor());
    def.referenceAngle = *referenceAngle_;
    def.enableLimit = useLimits_;
    def.lowerAngle = lowerAngle_ * kDegToRad;
    def.upperAngle = upperAngle_ * kDegToRad;
    def.collideConnected = enableCollision();
    return world.CreateJoint(&def);
}

void HingeJoint2D::load(const nlohmann::json& fields, TemplateContext& context) {
    Joint2D::load(fields, context);
    useLimits_ = field(fields, "useLimits", useLimits_);
    const float lower = field(fields, "lowerAngle", lowerAngle_);
    const float upper = field(fields, "upperAngle", upperAngle_);
    lowerAngle_ = std::min(lower, upper);
    upperAngle_ = std::max(lower, upper);
}

// Distance.

void DistanceJoint2D::setLength(float length) {
    length_ = std::max(0.0f, length);
    apply();
}

// Sorted and kept from going negative: (5, 2) gives 2 to 5, and (-3, -1) gives 0 to 0.
void DistanceJoint2D::setLimits(float minLength, float maxLength) {
    minLength_ = std::max(0.0f, std::min(minLength, maxLength));
    maxLength_ = std::max(minLength_, std::max(minLength, maxLength));
    apply();
}

void DistanceJoint2D::setSpring(float stiffness, float damping) {
    stiffness_ = std::max(0.0f, stiffness);
    damping_ = std::max(0.0f, damping);
    apply();
}

float DistanceJoint2D::currentLength() const {
    if (const auto* j = static_cast<const b2DistanceJoint*>(joint())) return j->GetCurrentLength();
    // A slack rope has no Box2D joint to ask, so its length is measured between the anchors.
    return slack_ ? (worldAnchor() - worldConnectedAnchor()).length() : 0.0f;
}

// The furthest apart the anchors could be a few steps from now. With a gap of 3, a relative speed
// of 5 and steps of 0.02 s, each step looked ahead adds 0.1. Nothing when either body is missing.
std::optional<float> DistanceJoint2D::reach(float seconds) {
    b2Body* a = nullptr;
    b2Body* b = nullptr;
    if (b2Joint* j = joint()) {
        a = j->GetBodyA();
        b = j->GetBodyB();
    } else {
        // Remembered after the first lookup, because a slack rope asks this every step.
        if (!ownBody_) ownBody_ = gameObject().get<Rigidbody2D>();
        b = ownBody_ ? ownBody_->box2d() : nullptr;
        a = connectedB2Body();
    }
    if (!a || !b) return std::nullopt;
    const b2Vec2 la = toB2(connectedAnchor());
    const b2Vec2 lb = toB2(anchor());
    const b2Vec2 pa = a->GetWorldPoint(la);
    const b2Vec2 pb = b->GetWorldPoint(lb);
    const b2Vec2 apart = pb - pa;
    // Speeds are taken at the anchors, so a body's spin counts as well as its travel.
    const b2Vec2 parting =
        b->GetLinearVelocityFromWorldPoint(pb) - a->GetLinearVelocityFromWorldPoint(pa);
    const float gap = apart.Length();
    // Counted as parting at full speed, whichever way the anchors move.
    return gap + parting.Length() * kLookAheadSteps * seconds;
}

// Moves a rope between two states: at work with a Box2D joint, or slack without one. A slack rope
// is checked every step, since waking late would let it overstretch.
void DistanceJoint2D::beforeStep(float seconds) {
    if (!isActiveAndEnabled()) return;
    if (!isRope()) {
        if (slack_) rebuild();
        return;
    }
    if (!joint() && !slack_) return;  // not jointed: nothing to rest or wake
    // A rope at work is looked at only every few steps: resting a step late costs nothing.
    if (!slack_ && restCheckIn_-- > 0) return;
    const std::optional<float> far = reach(seconds);
    if (!far) {
        if (slack_) rebuild();  // a body went: jointed again as any joint would be
        return;
    }
    if (joint() && *far < kRestShare * maxLength_) {
        // In this order, because destroyJoint clears slack_.
        destroyJoint();
        slack_ = true;
    } else if (joint()) {
        restCheckIn_ = kWorkingCheckEvery - 1;
    } else if (slack_ && *far >= kWakeShare * maxLength_) {
        // Makes the joint again from the present fields and clears slack_.
        rebuild();
    }
}

void DistanceJoint2D::apply() {
    // No joint is live in this case, so the function returns just below and the rebuild picks up
    // the new values.
    if (slack_ && !isRope()) changed();  // a spring or a rod is never left out
    auto* j = static_cast<b2DistanceJoint*>(joint());
    if (!j) return;
    j->SetLength(length_);
    // Box2D clamps each limit against the other: widen first, then narrow.
    j->SetMaxLength(std::max(maxLength_, j->GetMaxLength()));
    // From 5..8 to 1..2, the maximum stays 8 while the minimum drops to 1, and only then comes
    // down to 2. Set at once, 2 would have been raised to the old minimum of 5.
    j->SetMinLength(minLength_);
    j->SetMaxLength(maxLength_);
    j->SetStiffness(stiffness_);
    j->SetDamping(damping_);
}

// Takes every setting from the fields, so changes made while the rope was slack are in the new
// joint.
b2Joint* DistanceJoint2D::createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) {
    b2DistanceJointDef def;
    def.bodyA = &bodyA;
    def.bodyB = &bodyB;
    def.localAnchorA = toB2(connectedAnchor());
    def.localAnchorB = toB2(anchor());
    def.length = length_;
    def.minLength = minLength_;
    def.maxLength = maxLength_;
    def.stiffness = stiffness_;
    def.damping = damping_;
    def.collideConnected = enableCollision();
    return world.CreateJoint(&def);
}

void DistanceJoint2D::load(const nlohmann::json& fields, TemplateContext& context) {
    Joint2D::load(fields, context);
    length_ = std::max(0.0f, field(fields, "length", length_));
    const float lo = field(fields, "minLength", minLength_);
    const float hi = field(fields, "maxLength", maxLength_);
    // Sorted as in setLimits, also when only one limit is given and it lies beyond the other's
    // present value.
    minLength_ = std::max(0.0f, std::min(lo, hi));
    maxLength_ = std::max(minLength_, std::max(lo, hi));
    stiffness_ = std::max(0.0f, field(fields, "stiffness", stiffness_));
    damping_ = std::max(0.0f, field(fields, "damping", damping_));
}

}  // namespace engine
