#pragma once

#include <optional>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ref.hpp"

class b2Joint;
class b2Body;
class b2World;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// A Box2D joint between this object's Rigidbody2D and `connectedBody` (empty: the world).
// `anchor` is in this body's local space, `connectedAnchor` in the connected body's (in
// world space when connected to the world). Every setting may change after creation; the
// joint is rebuilt at the next step. A joint whose connected body is destroyed holds
// nothing until it is connected again.
//
// Template fields: connectedBody (object path from the template root; absent = the
// world), anchor, connectedAnchor, enableCollision.
class Joint2D : public Component {
  public:
    ~Joint2D() override;

    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    // nullptr connects to the world.
    void setConnectedBody(Rigidbody2D* body);
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 local);
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 local);
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    // The anchors in world space, as the bodies are now.
    Vec2 worldAnchor() const;
    Vec2 worldConnectedAnchor() const;
    // Whether the joint holds (both bodies present, component live). A slack rope holds with
    // no Box2D joint for the time being.
    bool isJointed() const { return joint_ != nullptr || slack_; }
    b2Joint* box2d() const { return joint_; }

    void load(const nlohmann::json& fields, TemplateContext& context) override;
    void onEnable() override;
    void onDisable() override;

  protected:
    // Makes the Box2D joint; bodyA is the connected body (or the world), bodyB this one.
    virtual b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) = 0;
    // Rebuild at the next step.
    void changed();
    b2Joint* joint() const { return joint_; }
    // Before each fixed step of the world, once the bodies have their velocities for it;
    // called only for joints that say they work there (most have nothing to do).
    virtual bool worksBeforeEachStep() const { return false; }
    virtual void beforeStep(float /*seconds*/) {}
    void rebuild();
    void destroyJoint();
    b2Body* connectedB2Body();
    // The joint holds though its Box2D joint is out for now (a slack rope); whoever sets it
    // puts the Box2D joint back when it is needed.
    bool slack_ = false;

  private:
    friend class PhysicsWorld;

    PhysicsWorld* world();
    void jointGone() {
        joint_ = nullptr;
        slack_ = false;
    }
    void worldGone();

    PhysicsWorld* world_ = nullptr;
    bool worldGone_ = false;
    b2Joint* joint_ = nullptr;
    bool dirty_ = false;
    Ref<Rigidbody2D> connectedBody_;
    bool toWorld_ = true;  // connected to the world, not to a body that may be gone
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool enableCollision_ = false;

  protected:
    // Counts changes of the connected body, so a hinge knows when its reference angle is stale.
    int connection_ = 0;
};

// A revolute joint: the anchors stay together, the bodies turn freely about them, within
// [lowerAngle, upperAngle] (degrees, this body relative to the connected one, from their
// angle when first connected) when useLimits.
//
// Template fields: those of Joint2D, useLimits, lowerAngle, upperAngle.
class HingeJoint2D : public Joint2D {
  public:
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    float lowerAngle() const { return lowerAngle_; }
    float upperAngle() const { return upperAngle_; }
    void setLimits(float lowerDegrees, float upperDegrees);
    // This body's angle relative to the connected one, degrees; 0 when not jointed.
    float jointAngle() const;

    void load(const nlohmann::json& fields, TemplateContext& context) override;

  protected:
    b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) override;

  private:
    bool useLimits_ = false;
    float lowerAngle_ = 0;
    float upperAngle_ = 0;
    std::optional<float> referenceAngle_;  // radians; kept while the same bodies are jointed
    int referenceConnection_ = -1;
};

// Keeps the anchors between minLength and maxLength apart. With stiffness 0 there is no
// spring (a rope limit, or a rod when the two are equal); with stiffness > 0 a spring
// (N/m, with damping in N·s/m) pulls them towards `length` within the limits.
//
// Template fields: those of Joint2D, length, minLength, maxLength, stiffness, damping.
class DistanceJoint2D : public Joint2D {
  public:
    float length() const { return length_; }
    void setLength(float length);
    float minLength() const { return minLength_; }
    float maxLength() const { return maxLength_; }
    void setLimits(float minLength, float maxLength);
    float stiffness() const { return stiffness_; }
    float damping() const { return damping_; }
    void setSpring(float stiffness, float damping);
    // The anchors' distance now; 0 when not jointed.
    float currentLength() const;
    // A rope (no spring, no least length) whose anchors sit together does nothing, yet
    // Box2D would solve it every step: it leaves the Box2D world while its anchors could
    // not come near its length within the next few steps, and comes back before they can.
    bool isRope() const { return stiffness_ == 0.0f && minLength_ == 0.0f && maxLength_ > 0.0f; }
    bool isSlack() const { return slack_; }

    // A slack rope rests below this share of its length, counting how far its anchors
    // would part in kLookAheadSteps steps, and is back in Box2D from kWakeShare.
    static constexpr float kRestShare = 0.25f;
    static constexpr float kWakeShare = 0.5f;
    static constexpr float kLookAheadSteps = 3.0f;
    // A rope in Box2D is looked at every this many steps, a slack one every step.
    static constexpr int kWorkingCheckEvery = 4;

    void load(const nlohmann::json& fields, TemplateContext& context) override;

  protected:
    b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) override;
    bool worksBeforeEachStep() const override { return true; }
    void beforeStep(float seconds) override;

  private:
    void apply();
    // How far the anchors may be apart a few steps from now; nothing without both bodies.
    std::optional<float> reach(float seconds);

    Rigidbody2D* ownBody_ = nullptr;  // found on first need; it lives as long as this joint
    int restCheckIn_ = 0;             // steps until a rope in Box2D is looked at again

    float length_ = 1.0f;
    float minLength_ = 0.0f;
    float maxLength_ = 1.0f;
    float stiffness_ = 0.0f;
    float damping_ = 0.0f;
};

}  // namespace engine
