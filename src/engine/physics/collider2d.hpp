#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/component.hpp"
#include "engine/math.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// A collision shape on its object. It joins the object's Rigidbody2D when there is one
// (on the same object), otherwise it gets its own static body that follows the object.
// The fixture's category is the bit of the object's layer, its mask that layer's collision
// mask. Colliders with the same negative collisionGroup never collide with each other.
//
// Template fields: isTrigger, offset, collisionGroup, density, friction, restitution.
class Collider2D : public Component {
  public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    // In the object's local space; scaled with the object.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    int collisionGroup() const { return collisionGroup_; }
    void setCollisionGroup(int group);
    float density() const { return density_; }
    void setDensity(float density);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float restitution() const { return restitution_; }
    void setRestitution(float restitution);

    // The Rigidbody2D this collider moves with, or nullptr for its own static body.
    Rigidbody2D* attachedRigidbody() const;
    bool overlapPoint(Vec2 world) const;
    // Whether the collider's fixture is in the world (live object, enabled component).
    bool inWorld() const;
    b2Fixture* box2d() const { return fixture_; }

    void load(const nlohmann::json& fields, TemplateContext& context) override;
    void onEnable() override;
    void onDisable() override;

  protected:
    struct Shape {
        enum class Kind { Circle, Box } kind = Kind::Circle;
        float radius = 0.5f;
        Vec2 size{1, 1};
    };
    virtual Shape shape() const = 0;
    // Rebuilds the fixture after a change of shape.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    PhysicsWorld* world();
    void refresh();
    void placeFixture();
    void rebuild();
    void createFixture(b2Body& body);
    void destroyFixture();
    void destroyOwnBody();
    void fixtureGone() { fixture_ = nullptr; }
    void worldGone();
    void applyFilter();
    // What the collider's fixture sits on, as found by syncBeforeStep.
    enum class Sync { OnRigidbody, OwnBody, OwnBodyUnderAParent, None };
    // `masks` are the layers' collision masks, as the step found them.
    inline Sync syncBeforeStep(const std::uint32_t* masks);
    void followOwnBody();
    // The layers the components of this object want trigger contacts with, worked out
    // once per step.
    std::uint32_t listenedLayers(std::uint64_t step);
    // Finds the object's components that take trigger calls again if it has more than when
    // they were last found; the first such component puts the collider on the world's
    // list of listeners.
    void findListeners();
    // onTrigger (or onTriggerExit) to the live components of this object that take trigger
    // calls (the others' calls do nothing); stops when either collider leaves the world
    // during the calls (a callback may deactivate objects).
    void sendTrigger(Collider2D& other, bool exit);

    PhysicsWorld* world_ = nullptr;
    bool worldGone_ = false;
    std::uint64_t id_ = 0;  // creation order: deterministic ordering of contacts and ties
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;
    bool isTrigger_ = false;
    Vec2 offset_;
    int collisionGroup_ = 0;
    float density_ = 1.0f;
    float friction_ = 0.4f;
    float restitution_ = 0.0f;
    // What the fixture was built from, to notice changes.
    Vec2 builtScale_{1, 1};
    int builtLayer_ = -1;
    std::uint32_t builtMask_ = 0;
    // Whether the fixture sits on a Rigidbody2D's body: such colliders are kept up in their
    // body's pass, the others in a list of their own.
    bool onRigidbody_ = false;
    bool listening_ = false;  // on the world's list of colliders whose object listens
    std::uint64_t listenedStep_ = 0;
    std::uint32_t listened_ = 0;
    // The object's components that take trigger calls, found when it had this many.
    static constexpr int kKeptListeners = 4;
    std::size_t listenersAmong_ = static_cast<std::size_t>(-1);
    int listenerCount_ = 0;  // -1: more than kKeptListeners
    std::array<Component*, kKeptListeners> listeners_{};
};

// Radius scaled by the larger of the object's world scale axes.
class CircleCollider2D : public Collider2D {
  public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    void load(const nlohmann::json& fields, TemplateContext& context) override;

  protected:
    Shape shape() const override { return {Shape::Kind::Circle, radius_, {}}; }

  private:
    float radius_ = 0.5f;
};

// An axis-aligned box in the object's local space, scaled with the object.
class BoxCollider2D : public Collider2D {
  public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);
    void load(const nlohmann::json& fields, TemplateContext& context) override;

  protected:
    Shape shape() const override { return {Shape::Kind::Box, 0, size_}; }

  private:
    Vec2 size_{1, 1};
};

}  // namespace engine
