#include "avatar/leg_fence.hpp"

#include <algorithm>

#include "engine/game_object.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "world/eatable_in_game.hpp"

namespace avatar {

namespace {

void fenceLink(engine::Rigidbody2D& link, const std::vector<world::RockBox>& rock, float margin,
               float step) {
    const engine::Vec2 push = world::pushOut(rock, link.position(), margin);
    const float depth = push.length();
    if (depth <= 0.0f) return;
    const engine::Vec2 n = push * (1.0f / depth);
    const engine::Vec2 v = link.velocity();
    const float along = engine::dot(v, n);
    const float needed = depth / step;
    if (along < needed) link.setVelocity(v + n * (needed - along));
}

// A link drawn with a sprite of its own (a tip) keeps that sprite out of the rock too; the
// art leaves a little clear edge round the tip.
float drawnReach(const engine::GameObject& obj) {
    const auto* sr = obj.get<engine::SpriteRenderer>();
    if (!sr || !sr->sprite()) return 0.0f;
    const engine::Vec2 size = sr->sprite()->size();
    return 0.4f * std::max(size.x, size.y);
}

}  // namespace

void keepLegsInWater(engine::GameObject& legs, const std::vector<world::RockBox>& rock,
                     float margin, float step) {
    if (rock.empty() || step <= 0.0f) return;
    for (const auto& child : legs.children()) {
        if (!child->activeSelf() || child->get<world::EatableInGame>()) continue;
        if (auto* link = child->get<engine::Rigidbody2D>();
            link && link->bodyType() == engine::BodyType::Dynamic)
            fenceLink(*link, rock, std::max(margin, drawnReach(*child)), step);
        keepLegsInWater(*child, rock, margin, step);
    }
}

}  // namespace avatar
