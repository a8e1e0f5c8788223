#include "avatar/leg_fence.hpp"

#include <algorithm>

#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"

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
float drawnReach(const engine::SpriteRenderer* sr) {
    if (!sr || !sr->sprite()) return 0.0f;
    const engine::Vec2 size = sr->sprite()->size();
    return 0.4f * std::max(size.x, size.y);
}

}  // namespace

void keepLegsInWater(std::span<const LegLink> links, const std::vector<world::RockBox>& rock,
                     float margin, float step) {
    if (rock.empty() || step <= 0.0f) return;
    for (const LegLink& link : links)
        if (link.body->bodyType() == engine::BodyType::Dynamic)
            fenceLink(*link.body, rock, std::max(margin, drawnReach(link.sprite)), step);
}

}  // namespace avatar
