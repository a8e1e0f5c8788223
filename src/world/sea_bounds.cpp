#include "world/sea_bounds.hpp"

#include <algorithm>
#include <cmath>

#include "engine/game_object.hpp"
#include "engine/layers.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"

namespace world {

namespace {

constexpr int kMaxRockBoxes = 16;
// What stops a swim: rock and sand, and the blocks of the gates (on the default layer).
std::uint32_t blockingLayers() {
    return engine::Layers::mask({"wall", "Default"});
}

// How far `p` must move along each axis to leave `box` grown by `margin`, and which way
// is the shortest; zero when it is outside.
engine::Vec2 exitOf(const RockBox& box, engine::Vec2 p, float margin) {
    const float left = p.x - (box.lo.x - margin);
    const float right = (box.hi.x + margin) - p.x;
    const float down = p.y - (box.lo.y - margin);
    const float up = (box.hi.y + margin) - p.y;
    if (left <= 0 || right <= 0 || down <= 0 || up <= 0) return {};
    const float best = std::min({left, right, down, up});
    if (best == up) return {0, up};
    if (best == down) return {0, -down};
    if (best == left) return {-left, 0};
    return {right, 0};
}

}  // namespace

void rockNear(const engine::PhysicsWorld& physics, engine::Vec2 center, float radius,
              std::vector<RockBox>& out) {
    out.clear();
    // Kept from call to call, with room for the most boxes reported: rock is looked for
    // every frame, and a first crowded spot in play must not grow a list.
    thread_local std::vector<engine::PhysicsHit> hits;
    hits.reserve(kMaxRockBoxes);
    out.reserve(kMaxRockBoxes);
    physics.overlapCircle(center, radius, engine::Layers::mask({"wall"}), kMaxRockBoxes, hits);
    for (const auto& hit : hits) {
        const auto* box = dynamic_cast<const engine::BoxCollider2D*>(hit.collider);
        if (!box || box->isTrigger()) continue;
        const engine::GameObject& obj = box->gameObject();
        const engine::Vec2 half = box->size() * 0.5f;
        const engine::Vec2 a = obj.transformPoint(box->offset() - half);
        const engine::Vec2 b = obj.transformPoint(box->offset() + half);
        out.push_back(
            {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}});
    }
}

bool inRock(const std::vector<RockBox>& rock, engine::Vec2 p, float margin) {
    return std::any_of(rock.begin(), rock.end(), [&](const RockBox& box) {
        return exitOf(box, p, margin).sqrLength() > 0.0f;
    });
}

engine::Vec2 pushOut(const std::vector<RockBox>& rock, engine::Vec2 p, float margin) {
    // Boxes meet and overlap (a ridge on a bed, the surface over a wall): leaving one may
    // enter the next, so go round a few times.
    engine::Vec2 q = p;
    for (int pass = 0; pass < 3; ++pass) {
        bool moved = false;
        for (const RockBox& box : rock) {
            const engine::Vec2 exit = exitOf(box, q, margin);
            if (exit.sqrLength() == 0.0f) continue;
            q = q + exit;
            moved = true;
        }
        if (!moved) break;
    }
    return q - p;
}

bool openWater(const engine::PhysicsWorld& physics, engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 d = b - a;
    const float length = d.length();
    if (length < 1e-5f) return true;
    // Kept from call to call, with room for the most hits: swims are checked every frame.
    constexpr int kMaxHits = 16;
    thread_local std::vector<engine::PhysicsHit> hits;
    hits.reserve(kMaxHits);
    physics.raycast(a, d * (1.0f / length), length, blockingLayers(), kMaxHits, hits);
    for (const auto& hit : hits)
        if (hit.collider && !hit.collider->isTrigger()) return false;
    return true;
}

}  // namespace world
