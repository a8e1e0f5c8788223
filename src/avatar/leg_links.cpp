#include "avatar/leg_links.hpp"

#include <algorithm>

#include "engine/game_object.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "world/eatable_in_game.hpp"

namespace avatar {

std::span<const LegLink> LegLinks::of(const engine::GameObject* shortLegs,
                                      const engine::GameObject* longLegs) {
    // A change below a switched-off object leaves the tree's version as it was, so legs
    // that are off (a squid being assembled) are walked every time.
    bool live = true;
    std::uint64_t version = 0;
    for (const engine::GameObject* legs : {shortLegs, longLegs})
        if (legs) {
            live = live && legs->activeInHierarchy();
            version = std::max(version, legs->scene().treeVersion(*legs));
        }
    if (live && version == collectedAt_ && shortLegs == shortLegs_ && longLegs == longLegs_)
        return links_;
    links_.clear();
    for (const engine::GameObject* legs : {shortLegs, longLegs})
        if (legs) collect(*legs);
    shortLegs_ = shortLegs;
    longLegs_ = longLegs;
    collectedAt_ = live ? version : UINT64_MAX;
    return links_;
}

void LegLinks::collect(const engine::GameObject& obj) {
    for (const auto& child : obj.children()) {
        if (!child->activeSelf() || child->get<world::EatableInGame>()) continue;
        if (auto* body = child->get<engine::Rigidbody2D>())
            links_.push_back({body, child->get<engine::SpriteRenderer>()});
        collect(*child);
    }
}

}  // namespace avatar
