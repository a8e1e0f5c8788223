#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.hpp"

class b2World;
class b2Body;

namespace engine {

class Scene;
class Collider2D;
class Rigidbody2D;
class Joint2D;

struct PhysicsHit {
    Collider2D* collider = nullptr;
    Vec2 point;          // nearest point of the collider (overlap) or the hit point (ray)
    Vec2 normal;         // surface normal at a ray hit; zero for overlaps
    float distance = 0;  // from the query's centre or the ray's origin
};

// The scene's Box2D world. One world unit is one metre.
//
// Pose rules, applied around every Box2D step:
//  - before: a dynamic body whose object was moved by code is teleported to the object's
//    world pose; a body with a pending move gets the velocity that reaches the target in
//    this step, except a static body and a kinematic one nothing can feel moving (only
//    sensors, no joints, no velocity of its own: a swimming fish), which are placed at the
//    target, the kinematic one asleep in Box2D; every other kinematic or static body (and
//    a collider's own static body) follows its object's world pose, so a kinematic child
//    of a moving object follows it;
//  - after: dynamic bodies, and kinematic bodies that moved by velocity, write their pose
//    to their objects, parents before children, so a dynamic chain under a moving dynamic
//    parent keeps its own world pose; move velocities are taken back. Bodies the step
//    cannot have moved are not looked at;
//  - then trigger contacts are found by overlap tests at the bodies' final poses: every
//    live component of both objects gets onTrigger(other) on the step they meet and on
//    every step they stay in touch, and onTriggerExit(other) once when they part. A
//    collider that leaves the world (inactive object, disabled component) parts at the
//    next step; a destroyed one ends its contacts without exit calls. Only pairs that a
//    component on either side listens to (Component::triggerLayers) are looked for, never
//    two static bodies. Box2D already pairs everything that has a dynamic body (its contact
//    list); the world searches its broadphase itself only for the rest (kinematic against
//    kinematic or static), and only around colliders whose object listens.
//
// Chains (tentacles, legs) stay stable with this recipe: neighbouring masses within about
// 10:1; links that never collide with each other (a shared negative collisionGroup, or
// layers that do not collide); a hinge at the joint point plus a distance joint between
// neighbouring link centres with maxLength = the link spacing and stiffness 0 (a rope
// limit that stops the chain stretching under a fast pull); some angular damping (the
// Rigidbody2D default) and water drag (linearDamping about 1) on the links. Each fixed
// step runs as two Box2D steps of 8 velocity and 3 position iterations: halving the step
// holds a long chain together far better than more iterations do (a 20-link chain dragged
// at 6 m/s with sudden turns stretches about 3 %, against 6-10 % in one step even with
// 20 velocity iterations).
class PhysicsWorld {
  public:
    static constexpr int kDefaultVelocityIterations = 8;
    static constexpr int kDefaultPositionIterations = 3;
    static constexpr int kDefaultSubsteps = 2;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 gravity() const;
    void setGravity(Vec2 g);
    void setSolverIterations(int velocityIterations, int positionIterations);
    // Box2D steps per fixed step: a smaller step holds long chains together better than
    // more iterations do.
    void setSubsteps(int substeps);
    int substeps() const;

    // One fixed step: bodies take their objects' poses (teleports, kinematic moves), the
    // Box2D step, objects take their bodies' poses, then trigger enter/stay/exit.
    void step(float seconds);

    // Wall time spent inside Box2D's own step (its substeps, nothing of the pose sync or
    // the trigger search): in the last fixed step, and summed since the world was made.
    // Always on (the step reads the clock only where one part ends and the next begins),
    // and benchmarks read it.
    double lastStepSeconds() const;
    double totalStepSeconds() const;
    // Wall time of whole steps by their parts, summed since the world was made: what the
    // layer costs around Box2D.
    struct StepTimes {
        double whole = 0;      // step() from its start to its end
        double prepare = 0;    // joints rebuilt, bodies and colliders take their objects' poses
        double placing = 0;    // Box2D placing the bodies moved by placement (see Rigidbody2D)
        double box2d = 0;      // b2World::Step, every substep
        double writeBack = 0;  // objects take their bodies' poses
        double triggers = 0;   // the trigger search and its calls
    };
    const StepTimes& stepTimes() const;

    // Colliders overlapping a circle on the layers of `layerMask`, nearest first (by the
    // distance from the centre to the collider; 0 inside it), at most `maxHits`.
    // Triggers are included.
    std::vector<PhysicsHit> overlapCircle(Vec2 center, float radius, std::uint32_t layerMask,
                                          int maxHits) const;
    // The same into `hits` (cleared first), which keeps its capacity from call to call.
    void overlapCircle(Vec2 center, float radius, std::uint32_t layerMask, int maxHits,
                       std::vector<PhysicsHit>& hits) const;
    // Colliders a ray crosses within `maxDistance`, in hit order. A zero direction or
    // length gives the colliders containing the origin. Triggers are included.
    std::vector<PhysicsHit> raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                    std::uint32_t layerMask, int maxHits = 16) const;
    // The same into `hits` (cleared first), which keeps its capacity from call to call.
    void raycast(Vec2 origin, Vec2 direction, float maxDistance, std::uint32_t layerMask,
                 int maxHits, std::vector<PhysicsHit>& hits) const;

    // What the last step's trigger search did: its own broadphase queries, the colliders
    // they met, the pairs it tested for overlap, and the contacts it found.
    struct TriggerSearch {
        int queries = 0;
        int candidates = 0;
        int tests = 0;
        int contacts = 0;
    };
    const TriggerSearch& lastTriggerSearch() const;

    b2World& box2d();
    Scene& scene() const { return scene_; }

  private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class Joint2D;
    struct Impl;

    // Bookkeeping for the physics components.
    void addBody(Rigidbody2D& body);
    void removeBody(Rigidbody2D& body);
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);
    // A collider's fixture went onto a Rigidbody2D's body or off it.
    void colliderMoved(Collider2D& collider);
    // A collider's object has a component that may ask for trigger contacts.
    void colliderListens(Collider2D& collider);
    void addJoint(Joint2D& joint);
    void removeJoint(Joint2D& joint);
    void jointChanged(Joint2D& joint);
    b2Body& groundBody();
    // Queues a placement of a body that is put where it goes rather than moved by velocity;
    // made before the step, all at once.
    void place(b2Body& body, Vec2 position, float radians) {
        placements_.push_back({&body, position, radians});
    }
    void makePlacements();
    std::uint64_t nextColliderId();

    void sortWritingByDepth();
    void prepareBodies(float seconds, float substep);
    void writeBackBodies();
    void findTriggerContacts();
    void reportTriggerContacts();

    struct Placement {
        b2Body* body;
        Vec2 position;
        float angle;  // radians
    };

    Scene& scene_;
    std::unique_ptr<Impl> impl_;
    std::vector<Placement> placements_;  // made before the step, all at once
};

}  // namespace engine
