#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.hpp"

class b2World;

namespace engine {

class Scene;
class Collider2D;
class Rigidbody2D;

struct PhysicsHit {
    Collider2D* collider = nullptr;
    Vec2 point;          // nearest point of the collider (overlap) or the hit point (ray)
    float distance = 0;  // from the query's centre or the ray's origin
};

// The scene's Box2D world. One world unit is one metre.
class PhysicsWorld {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();

    Vec2 gravity() const;
    void setGravity(Vec2 g);

    // One fixed step: bodies take their objects' poses (teleports, kinematic moves), the
    // Box2D step, objects take their bodies' poses, then trigger enter/stay/exit.
    void step(float seconds);

    // Colliders overlapping a circle on the layers of `layerMask`, nearest first, at
    // most `maxHits`. Triggers are included.
    std::vector<PhysicsHit> overlapCircle(Vec2 center, float radius, std::uint32_t layerMask,
                                          int maxHits) const;
    // Colliders a ray crosses within `maxDistance`, in hit order.
    std::vector<PhysicsHit> raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                    std::uint32_t layerMask, int maxHits = 16) const;

    b2World& box2d();
    Scene& scene() const { return scene_; }

  private:
    struct Impl;
    Scene& scene_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
