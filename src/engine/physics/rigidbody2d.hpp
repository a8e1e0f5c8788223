#pragma once

#include <cstdint>
#include <optional>

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"

class b2Body;

namespace engine {

class PhysicsWorld;
struct StepPass;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Force, Impulse };

// A Box2D body that moves its object. Dynamic bodies are moved by the simulation (and
// teleported when code sets their object's pose); kinematic bodies are moved by code:
// movePosition/moveRotation for moves that joints and contacts see, or by setting the
// object's pose (a teleport). Angles are degrees, angular velocities degrees per second.
//
// Template fields: bodyType ("Dynamic", "Kinematic", "Static"), mass, useAutoMass,
// gravityScale, linearDamping (or drag), angularDamping (or angularDrag), fixedRotation.
class Rigidbody2D : public Component {
  public:
    static constexpr float kDefaultAngularDamping = 0.5f;

    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    BodyType bodyType() const { return bodyType_; }
    // Turning a body kinematic or static stops it: such bodies move only by code.
    void setBodyType(BodyType type);
    bool isKinematic() const { return bodyType_ == BodyType::Kinematic; }

    // Moves the body to `target` during the next step, by velocity (joints and contacts
    // see the motion); the velocity is taken back after the step. The last call before a
    // step wins.
    void movePosition(Vec2 target);
    void moveRotation(float degrees);

    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(float torque, ForceMode mode = ForceMode::Force);
    void addTorqueImpulse(float impulse) { addTorque(impulse, ForceMode::Impulse); }

    // Mass in kilograms. By default the set mass is used (1), with the rotational inertia
    // of the colliders scaled to it; with useAutoMass the colliders' density decides.
    float mass() const;
    void setMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void setUseAutoMass(bool on);
    float inertia() const;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float damping);
    float angularDamping() const { return angularDamping_; }
    void setAngularDamping(float damping);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool on);

    // The body's own pose (the object's until the body exists).
    Vec2 position() const;
    // Where the body will be after the next step: the target of a pending move, else its
    // position. Code that moves a body a little every frame reads this, since frames and
    // physics steps do not line up: a frame without a step in between would otherwise
    // start again from the old position and lose the earlier frame's move.
    Vec2 plannedPosition() const { return moveTarget_ ? *moveTarget_ : position(); }
    float rotation() const;
    bool isAwake() const;
    void wakeUp();

    // Creates the Box2D body on first use.
    b2Body* box2d() { return ensureBody(); }

    void load(const nlohmann::json& fields, TemplateContext& context) override;
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend class Joint2D;

    PhysicsWorld* world();
    b2Body* ensureBody();
    void destroyBody();
    void worldGone();
    void applyMass();
    void refreshColliders();
    // Before a step (before_step.hpp): true when afterStep has work.
    inline bool placedInsteadOfMoved() const;
    // Its fixtures or joints changed (`body` is any Box2D body; only a Rigidbody2D's own
    // counts): whether it carries only sensors and no joints is worked out again.
    static void shapesChanged(b2Body* body);
    inline bool beforeStep(float seconds, float substep, const StepPass& pass);
    inline bool placeMove(bool rootAtIdentity);
    bool prepareStep(float seconds, float substep);
    void startMove(float seconds, float substep);
    void aimMove(float remaining, float substep);
    void afterStep(GameObject::ParentFrame& frame);

    PhysicsWorld* world_ = nullptr;
    bool worldGone_ = false;
    b2Body* body_ = nullptr;
    BodyType bodyType_ = BodyType::Dynamic;
    float mass_ = 1.0f;
    bool useAutoMass_ = false;
    float gravityScale_ = 1.0f;
    float linearDamping_ = 0.0f;
    float angularDamping_ = kDefaultAngularDamping;
    bool fixedRotation_ = false;

    std::optional<Vec2> moveTarget_;
    std::optional<float> moveAngle_;  // degrees
    bool movingLinear_ = false;       // a move velocity is in effect for this step
    bool movingAngular_ = false;
    Vec2 moveCenter_;  // where the centre of mass is to be at the end of the step
    float moveAngleRad_ = 0;
    Vec2 velocityBeforeMove_;
    float angularVelocityBeforeMove_ = 0;
    // False once the body was found without velocity; whatever here gives it one says so
    // (Box2D never changes a kinematic body's velocity by itself), so a placed fish is not
    // asked again every step.
    mutable bool mayHaveVelocity_ = true;
    // Whether the body carries only sensors and no joints, as last worked out (-1: not yet).
    mutable std::int8_t sensorsOnly_ = -1;
    int depth_ = 0;              // ancestors in the object tree, for parent-before-child write-back
    std::uint64_t depthAt_ = 0;  // the scene's parentage version depth_ was worked out at
};

}  // namespace engine
