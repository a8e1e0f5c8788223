/*
 * Loads a list of sprites from template fields, then runs a routine that shows them in turn on the
 * object's renderer. Loading has to fill the list before the object is enabled, or onEnable()
 * warns and starts nothing.
 */
#include "avatar/sprite_swap.hpp"

#include <string>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"

namespace avatar {

void SpriteSwap::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    delay = engine::field(fields, "delay", delay);
    const auto it = fields.find("sprites");
    if (it == fields.end()) return;
    engine::Resources& resources = scene().resources();
    // A missing field keeps the current list, but one of the wrong type still empties it.
    sprites.clear();
    if (it->is_string()) {
        sprites = resources.spriteSheet(it->get<std::string>());
        return;
    }
    if (!it->is_array()) return;
    for (const auto& path : *it) {
        if (!path.is_string()) continue;
        if (auto sprite = resources.sprite(path.get<std::string>())) sprites.push_back(sprite);
    }
}

void SpriteSwap::onEnable() {
    if (!sr) sr = gameObject().get<engine::SpriteRenderer>();
    if (!sr || sprites.empty()) {
        engine::log().warn("sprite swap on \"{}\" has no renderer or no sprites",
                           gameObject().name());
        return;
    }
    startRoutine(swap());
}

engine::Routine SpriteSwap::swap() {
    for (std::size_t index = 0;; ++index) {
        // Checked on every turn because the list is public and the modulo below needs a size above
        // zero.
        if (sprites.empty()) co_return;
        // With three sprites the index runs 0, 1, 2, then 3 wraps to 0.
        index %= sprites.size();
        shown = index;
        sr->setSprite(sprites[index]);
        co_await engine::waitSeconds(delay);
    }
}

}  // namespace avatar
