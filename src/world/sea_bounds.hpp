#pragma once

#include <vector>

#include "engine/math.hpp"

namespace engine {
class PhysicsWorld;
}

namespace world {

// The sea's fixed edges. Rock, sand and the surface (an unseen ceiling over the whole sea)
// are static boxes on the physics layer "wall"; the squid's body meets them, and what
// moves without colliders (legs, pets) keeps out of them through these helpers.
inline constexpr float kSurfaceY = 0.0f;

struct RockBox {
    engine::Vec2 lo, hi;
};

// The wall boxes that touch the circle, into `out` (cleared first).
void rockNear(const engine::PhysicsWorld& physics, engine::Vec2 center, float radius,
              std::vector<RockBox>& out);

// Whether `p` lies in a box or closer than `margin` to one.
bool inRock(const std::vector<RockBox>& rock, engine::Vec2 p, float margin);

// The shortest move that puts `p` at least `margin` clear of every box (zero when it is
// clear already). A point in two boxes is moved out of both.
engine::Vec2 pushOut(const std::vector<RockBox>& rock, engine::Vec2 p, float margin);

// Whether a straight swim from `a` to `b` meets no rock and no standing gate.
bool openWater(const engine::PhysicsWorld& physics, engine::Vec2 a, engine::Vec2 b);

}  // namespace world
