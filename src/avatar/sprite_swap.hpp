#pragma once

#include <memory>
#include <vector>

#include "engine/component.hpp"

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace avatar {

// Cycles the sprite of its object's renderer through `sprites`, one every `delay`
// seconds of game time, starting over from the first each time the object is enabled.
//
// Template fields: sprites (a list of sprite paths, or the path of a sprite sheet),
// delay (seconds, default 1).
class SpriteSwap : public engine::Component {
  public:
    std::vector<std::shared_ptr<const engine::Sprite>> sprites;
    float delay = 1.0f;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void onEnable() override;

    // The entry of `sprites` shown now.
    std::size_t getIndex() const { return shown; }

  private:
    engine::Routine swap();

    engine::SpriteRenderer* sr = nullptr;
    std::size_t shown = 0;
};

}  // namespace avatar
