#include "world/sea_view.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/follow_camera.hpp"
#include "engine/scene.hpp"

namespace world {

namespace {

constexpr float kFar = std::numeric_limits<float>::max();

// Between `lo` and `hi`; halfway when they cross (water narrower than the view).
float within(float v, float lo, float hi) {
    return lo > hi ? (lo + hi) * 0.5f : std::clamp(v, lo, hi);
}

}  // namespace

void SeaView::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    skyShare = std::clamp(engine::field(fields, "skyShare", skyShare), 0.0f, 0.5f);
    edgeShare = std::clamp(engine::field(fields, "edgeShare", edgeShare), 0.0f, 0.5f);
}

void SeaView::onEnable() {
    if (auto* follow = gameObject().get<engine::FollowCamera>())
        follow->bound = [this](engine::Vec2 goal) { return bound(goal); };
}

void SeaView::onDisable() {
    if (auto* follow = gameObject().get<engine::FollowCamera>()) follow->bound = nullptr;
}

engine::Vec2 SeaView::bound(engine::Vec2 goal) {
    const auto* camera = gameObject().get<engine::Camera>();
    if (!camera) return goal;
    const engine::Vec2 half = camera->halfExtents();
    rockNear(scene().physics(), goal, half.length() + 1.0f, rock_);
    return keepWater(goal, half, rock_);
}

engine::Vec2 SeaView::keepWater(engine::Vec2 goal, engine::Vec2 half,
                                const std::vector<RockBox>& rock) const {
    const engine::Vec2 band{2.0f * half.x * edgeShare, 2.0f * half.y * edgeShare};
    // Sideways: the nearest rock wholly left or right of the goal that the view's height
    // meets. The surface (a box over all the sea) lies above and is never a side.
    float left = -kFar, right = kFar;
    for (const RockBox& box : rock) {
        if (box.lo.y >= kSurfaceY) continue;
        if (box.hi.y < goal.y - half.y || box.lo.y > goal.y + half.y) continue;
        if (box.hi.x <= goal.x) left = std::max(left, box.hi.x);
        if (box.lo.x >= goal.x) right = std::min(right, box.lo.x);
    }
    engine::Vec2 c = goal;
    c.x = within(c.x, left == -kFar ? -kFar : left - band.x + half.x,
                 right == kFar ? kFar : right + band.x - half.x);
    // Up and down: the surface, and the highest floor below the goal across the view.
    float floor = -kFar;
    for (const RockBox& box : rock) {
        if (box.hi.y > goal.y || box.lo.y >= kSurfaceY) continue;
        if (box.hi.x < c.x - half.x || box.lo.x > c.x + half.x) continue;
        floor = std::max(floor, box.hi.y);
    }
    c.y = within(c.y, floor == -kFar ? -kFar : floor - band.y + half.y,
                 kSurfaceY + 2.0f * half.y * skyShare - half.y);
    return c;
}

}  // namespace world
