/*
 * Ties an object of the scene to a Box2D body that is made on first need. Settings live in fields,
 * which ensureBody reads when it makes the body; later setter calls pass them on to it. Requested
 * moves wait in moveTarget_ and moveAngle_ until prepareStep, where startMove turns them into
 * velocities, aimMove sets those, and afterStep writes the pose to the object and puts the earlier
 * velocities back. Whatever makes Box2D work out the mass again must be followed by applyMass.
 * Angles are degrees in the fields and setters and radians in Box2D.
 */
#include "engine/physics/rigidbody2d.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/physics/before_step.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_internal.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

namespace {

// A body without colliders turns like a disc of this radius, so that chains of bare
// bodies still swing.
constexpr float kBareBodyRadius = 0.25f;

b2BodyType b2Type(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the three enumerators.
    return b2_dynamicBody;
}

// Takes a number or a name in any letter case: 1 is kinematic, 2 static, and every other integer
// dynamic. A missing field or an unknown name gives `fallback`.
BodyType readBodyType(const nlohmann::json& j, BodyType fallback) {
    const auto it = j.find("bodyType");
    if (it == j.end()) return fallback;
    if (it->is_number_integer()) {
        const int v = it->get<int>();
        return v == 1 ? BodyType::Kinematic : v == 2 ? BodyType::Static : BodyType::Dynamic;
    }
    std::string name = field(j, "bodyType", std::string());
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "dynamic") return BodyType::Dynamic;
    if (name == "kinematic") return BodyType::Kinematic;
    if (name == "static") return BodyType::Static;
    log().warn("Rigidbody2D: unknown bodyType \"{}\"", name);
    return fallback;
}

}  // namespace

// The body goes first, while world_ can still destroy it. After worldGone both steps find nothing
// to do.
Rigidbody2D::~Rigidbody2D() {
    destroyBody();
    if (world_) world_->removeBody(*this);
}

// Registers with the scene's world on the first call. worldGone_ keeps a component that outlives
// its world from asking the scene for one again; from then on this returns null.
PhysicsWorld* Rigidbody2D::world() {
    if (!world_ && !worldGone_) {
        world_ = &scene().physics();
        world_->addBody(*this);
    }
    return world_;
}

// Forgets the body without destroying it, so that neither destroyBody nor the destructor touches
// the lost world later.
void Rigidbody2D::worldGone() {
    world_ = nullptr;
    worldGone_ = true;
    body_ = nullptr;
}

// Null only when the world is gone, so callers check the result.
b2Body* Rigidbody2D::ensureBody() {
    if (body_) return body_;
    PhysicsWorld* w = world();
    if (!w) return nullptr;
    const GameObject& obj = gameObject();
    b2BodyDef def;
    def.type = b2Type(bodyType_);
    def.position = engine::toB2(obj.position());
    def.angle = obj.rotation() * kDegToRad;
    def.linearDamping = linearDamping_;
    def.angularDamping = angularDamping_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = fixedRotation_;
    // A setter may make the body while the object is inactive; it then stays out of the simulation
    // until onEnable.
    def.enabled = isActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    body_ = w->box2d().CreateBody(&def);
    // Nothing is known about a new body yet, so both cached answers go back to "ask again".
    mayHaveVelocity_ = true;
    sensorsOnly_ = -1;
    applyMass();
    return body_;
}

void Rigidbody2D::shapesChanged(b2Body* body) {
    if (!body) return;
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer))
        rb->sensorsOnly_ = -1;
}

// Box2D frees the body's fixtures and joints along with it, so raw pointers to them end here too.
void Rigidbody2D::destroyBody() {
    if (body_ && world_) world_->box2d().DestroyBody(body_);
    body_ = nullptr;
}

void Rigidbody2D::onEnable() {
    b2Body* body = ensureBody();
    if (!body) return;
    // Back in the world where the object is now.
    teleport(*body, gameObject());
    // Enabled after the teleport, so that Box2D enters the fixtures into its broadphase at the new
    // pose and not at the one the body was disabled in.
    body->SetEnabled(true);
    refreshColliders();
}

// Pending moves are dropped, or they would pull the body to an old target once it is enabled
// again.
void Rigidbody2D::onDisable() {
    moveTarget_.reset();
    moveAngle_.reset();
    if (!body_) return;
    body_->SetEnabled(false);
    // Only this component was switched off: the colliders go back to bodies of their own.
    if (gameObject().activeInHierarchy()) refreshColliders();
}

void Rigidbody2D::refreshColliders() {
    // By index, without a list: this runs on every spawn from a pool.
    const auto& components = gameObject().components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (auto* c = dynamic_cast<Collider2D*>(components[i].get())) c->refresh();
}

// Starts from the mass Box2D computes from the fixtures, so repeated calls do not build on each
// other. Box2D gives the inertia about the body's origin, hence the shift to the centre of mass
// and back: computed mass 2, inertia 3, centre (1, 0) and a wanted mass of 4 give central (3 - 2)
// * 2 = 2, and 2 + 4 = 6 about the origin.
void Rigidbody2D::applyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    b2MassData computed;
    body_->GetMassData(&computed);
    const float m = useAutoMass_ && computed.mass > 0 ? computed.mass : mass_;
    b2MassData data;
    data.mass = m;
    data.center = computed.mass > 0 ? computed.center : b2Vec2_zero;
    const float c2 = b2Dot(data.center, data.center);
    // Box2D's inertia of the colliders, scaled to the chosen mass.
    float central = computed.mass > 0 ? (computed.I - computed.mass * c2) * (m / computed.mass) : 0;
    // Written as a negation so that NaN lands here too. A bare body of mass 1 gets 0.5 * 1 *
    // 0.0625 = 0.03125.
    if (!(central > 0)) central = 0.5f * m * kBareBodyRadius * kBareBodyRadius;
    data.I = central + m * c2;
    body_->SetMassData(&data);
}

void Rigidbody2D::setBodyType(BodyType type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    mayHaveVelocity_ = true;
    if (!body_) return;
    if (type != BodyType::Dynamic) {
        body_->SetLinearVelocity(b2Vec2_zero);
        body_->SetAngularVelocity(0);
    }
    // SetType works the mass out from the fixtures again, so the chosen mass has to be put back
    // after it.
    body_->SetType(b2Type(type));
    applyMass();
}

void Rigidbody2D::movePosition(Vec2 target) {
    moveTarget_ = target;
}
// The angle is absolute and is not wrapped: when the turn is made by velocity, a body at 350
// degrees sent to 10 is aimed 340 degrees back, not 20 on.
void Rigidbody2D::moveRotation(float degrees) {
    moveAngle_ = degrees;
}

// Makes the body if needed and wakes it; Box2D ignores forces on bodies that are not dynamic. A
// force works over the step's time, an impulse changes the velocity at once: 2 on a 4 kg body adds
// 0.5 m/s.
void Rigidbody2D::addForce(Vec2 force, ForceMode mode) {
    b2Body* body = ensureBody();
    if (!body) return;
    if (mode == ForceMode::Force)
        body->ApplyForceToCenter(engine::toB2(force), true);
    else
        body->ApplyLinearImpulseToCenter(engine::toB2(force), true);
}

void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
    b2Body* body = ensureBody();
    if (!body) return;
    if (mode == ForceMode::Force)
        body->ApplyForce(engine::toB2(force), engine::toB2(worldPoint), true);
    else
        body->ApplyLinearImpulse(engine::toB2(force), engine::toB2(worldPoint), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode mode) {
    b2Body* body = ensureBody();
    if (!body) return;
    if (mode == ForceMode::Force)
        body->ApplyTorque(torque, true);
    else
        body->ApplyAngularImpulse(torque, true);
}

// Box2D reports 0 for kinematic and static bodies, so these answer with the set mass.
float Rigidbody2D::mass() const {
    return body_ && body_->GetType() == b2_dynamicBody ? body_->GetMass() : mass_;
}

void Rigidbody2D::setMass(float mass) {
    // The negated test refuses NaN as well as zero and negative values; the old mass stays.
    if (!(mass > 0)) {
        log().warn("{}: Rigidbody2D mass must be positive, not {}", gameObject().name(), mass);
        return;
    }
    mass_ = mass;
    applyMass();
}

void Rigidbody2D::setUseAutoMass(bool on) {
    useAutoMass_ = on;
    applyMass();
}

// About the body's origin, not its centre of mass; 0 without a body and for one that is not
// dynamic.
float Rigidbody2D::inertia() const {
    return body_ ? body_->GetInertia() : 0.0f;
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? fromB2(body_->GetLinearVelocity()) : Vec2{};
}

// Set while a move is pending, this velocity is what the body gets back after a move made by
// velocity, since startMove saves it.
void Rigidbody2D::setVelocity(Vec2 v) {
    if (b2Body* body = ensureBody()) body->SetLinearVelocity(engine::toB2(v));
    mayHaveVelocity_ = true;
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (b2Body* body = ensureBody()) body->SetAngularVelocity(degreesPerSecond * kDegToRad);
    mayHaveVelocity_ = true;
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::setLinearDamping(float damping) {
    linearDamping_ = std::max(0.0f, damping);
    if (body_) body_->SetLinearDamping(linearDamping_);
}

void Rigidbody2D::setAngularDamping(float damping) {
    angularDamping_ = std::max(0.0f, damping);
    if (body_) body_->SetAngularDamping(angularDamping_);
}

void Rigidbody2D::setFixedRotation(bool on) {
    fixedRotation_ = on;
    if (!body_) return;
    // A change of this flag makes Box2D reset the mass data, so applyMass follows.
    body_->SetFixedRotation(on);
    applyMass();
}

Vec2 Rigidbody2D::position() const {
    return body_ ? fromB2(body_->GetPosition()) : gameObject().position();
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * kRadToDeg : gameObject().rotation();
}

bool Rigidbody2D::isAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}

// The rest of a body's work before a step, past the placements of before_step.hpp.
bool Rigidbody2D::prepareStep(float seconds, float substep) {
    // Needs an existing body. The teleport comes before startMove, which aims from the pose the
    // body has at that moment.
    GameObject& obj = gameObject();
    if (bodyType_ == BodyType::Dynamic) {
        if (obj.poseChangedByCode()) teleport(*body_, obj);
        if (moveTarget_ || moveAngle_) startMove(seconds, substep);
        return true;
    }
    const bool child = !isTopLevel(obj);
    const bool moving = moveTarget_ || moveAngle_;
    b2Vec2 p = body_->GetPosition();
    float a = body_->GetAngle();
    // p and a go in as the body's pose; what poseChange leaves in them is the pose the body is
    // placed at below.
    const PoseChange change = poseChange(*body_, obj, p, a);
    if (change != PoseChange::None || moving) {
        if (!moving && placedInsteadOfMoved()) {
            world_->place(*body_, fromB2(p), a);
            return child;
        }
        // A requested moveRotation wins over this. The target is the body's own angle plus the
        // difference, because aimMove subtracts angles without wrapping them.
        if (change == PoseChange::Turned && !moveAngle_) {
            // Turned by code: turning it by velocity in the step ends at the same pose, and
            // spares Box2D a teleport's new broadphase pass.
            moveAngle_ = (body_->GetAngle() + angleDifference(a, body_->GetAngle())) * kRadToDeg;
        } else if (change != PoseChange::None) {
            body_->SetTransform(p, a);
        }
        if (moveTarget_ || moveAngle_) startMove(seconds, substep);
    }
    // A child may be carried along by its parent, and a move's velocity must be taken back, so
    // both need afterStep. A top-level body at rest does not.
    if (child || movingLinear_ || movingAngular_) return true;
    return bodyType_ == BodyType::Kinematic &&
           (body_->GetLinearVelocity().LengthSquared() > 0 || body_->GetAngularVelocity() != 0);
}

// Gives a body that is not placed the velocity of its pending move, for this step.
void Rigidbody2D::startMove(float seconds, float substep) {
    const float targetAngle = moveAngle_ ? *moveAngle_ * kDegToRad : body_->GetAngle();
    // Box2D's linear velocity is that of the centre of mass. With a local centre of (1, 0), a
    // target of (5, 0) at 90 degrees puts the centre at (5, 1).
    if (moveTarget_) {
        // The centre of mass moves, so aim it where it will be at the target pose.
        moveCenter_ =
            fromB2(engine::toB2(*moveTarget_) + b2Mul(b2Rot(targetAngle), body_->GetLocalCenter()));
        velocityBeforeMove_ = fromB2(body_->GetLinearVelocity());
        movingLinear_ = true;
    }
    if (moveAngle_) {
        moveAngleRad_ = targetAngle;
        angularVelocityBeforeMove_ = body_->GetAngularVelocity();
        movingAngular_ = true;
    }
    aimMove(seconds, substep);
    body_->SetAwake(true);
    // Cleared so that the move is made once; plannedPosition then falls back to the body's
    // position.
    moveTarget_.reset();
    moveAngle_.reset();
}

// Sets the velocity that reaches the move's target in `remaining` seconds. A dynamic body
// is aimed again before each substep, undoing what the solver adds (gravity) and takes
// (damping) in it, so that a free body lands exactly on the target.
void Rigidbody2D::aimMove(float remaining, float substep) {
    const bool dynamic = bodyType_ == BodyType::Dynamic;
    if (movingLinear_) {
        // `remaining` must be above zero. 0.1 m with 0.02 s left gives 5 m/s.
        b2Vec2 v = (1.0f / remaining) * (engine::toB2(moveCenter_) - body_->GetWorldCenter());
        if (dynamic) {
            const b2Vec2 g = world_->box2d().GetGravity();
            // The solver adds substep * gravity, then divides by 1 + substep * damping; this is
            // the inverse. For 5 m/s upwards with gravity -10, damping 1 and a substep of 0.01, it
            // sets 1.01 * 5 + 0.1 = 5.15, which the solver turns into (5.15 - 0.1) / 1.01 = 5.
            v = (1.0f + substep * linearDamping_) * v - (substep * gravityScale_) * g;
        }
        body_->SetLinearVelocity(v);
        mayHaveVelocity_ = true;
    }
    if (movingAngular_) {
        float w = (moveAngleRad_ - body_->GetAngle()) / remaining;
        if (dynamic) w *= 1.0f + substep * angularDamping_;
        body_->SetAngularVelocity(w);
        mayHaveVelocity_ = true;
    }
}

void Rigidbody2D::afterStep(GameObject::ParentFrame& frame) {
    if (!body_ || !body_->IsEnabled()) return;
    GameObject& obj = gameObject();
    bool write = false;
    switch (bodyType_) {
        case BodyType::Dynamic:
            // A sleeping top-level body has not moved; one under a moving parent keeps its
            // own world pose.
            write = movingLinear_ || movingAngular_ || body_->IsAwake() || depth_ > 0;
            break;
        case BodyType::Kinematic:
            // Reads the velocity the move gave, so the earlier velocities may be put back only
            // after this.
            write =
                body_->GetLinearVelocity().LengthSquared() > 0 || body_->GetAngularVelocity() != 0;
            break;
        case BodyType::Static:
            break;
    }
    if (write) {
        obj.setWorldPoseFromPhysics(fromB2(body_->GetPosition()), body_->GetAngle() * kRadToDeg,
                                    frame);
    } else if (bodyType_ != BodyType::Dynamic && depth_ > 0) {
        // Its parent may have just been moved by physics: keep up, so that the trigger
        // tests and queries until the next step see it where it is drawn.
        followObject(*body_, obj);
    }
    // A dynamic body also loses what collisions did to its velocity during the move.
    if (movingLinear_) body_->SetLinearVelocity(engine::toB2(velocityBeforeMove_));
    if (movingAngular_) body_->SetAngularVelocity(angularVelocityBeforeMove_);
    if (movingLinear_ || movingAngular_) mayHaveVelocity_ = true;
    movingLinear_ = movingAngular_ = false;
}

// Absent fields keep their present values. A mass of zero or less becomes 0.0001 here, where
// setMass would refuse it.
void Rigidbody2D::load(const nlohmann::json& fields, TemplateContext& context) {
    Component::load(fields, context);
    bodyType_ = readBodyType(fields, bodyType_);
    mass_ = std::max(1e-4f, field(fields, "mass", mass_));
    useAutoMass_ = field(fields, "useAutoMass", useAutoMass_);
    gravityScale_ = field(fields, "gravityScale", gravityScale_);
    // linearDamping wins when both names are given; drag is its fallback. The angular pair works
    // the same way.
    linearDamping_ =
        std::max(0.0f, field(fields, "linearDamping", field(fields, "drag", linearDamping_)));
    angularDamping_ = std::max(
        0.0f, field(fields, "angularDamping", field(fields, "angularDrag", angularDamping_)));
    fixedRotation_ = field(fields, "fixedRotation", fixedRotation_);
}

}  // namespace engine
