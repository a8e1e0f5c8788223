#include "avatar/body.hpp"

#include <algorithm>

#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace avatar {

void Body::init() {
    gm = core::GameManager::getGm();
    bodySr = gameObject().get<engine::SpriteRenderer>();
    refresh();
    // TODO(legs): the flap between the tier's two frames, once a second.
}

void Body::refresh() {
    if (!gm || !bodySr) return;
    const int tier = gm->getSquidGen().current_tier;
    if (auto sprite = gm->resourceSpriteLoad(engine::format("Img/Squid/body_tier{0}", tier)))
        bodySr->setSprite(std::move(sprite));
    const auto& sprite = bodySr->sprite();
    auto* collider = gameObject().get<engine::CircleCollider2D>();
    if (!sprite || !collider) return;
    // The circle covers the sprite's box, centred on the box whatever the pivot.
    const engine::Vec2 size = sprite->size();
    collider->setRadius(std::max(size.x, size.y) * 0.5f);
    collider->setOffset({size.x * (0.5f - sprite->pivot.x), size.y * (0.5f - sprite->pivot.y)});
}

}  // namespace avatar
