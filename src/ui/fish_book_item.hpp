#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace core {
class GameManager;
}
namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace ui {

// One row of the fish book: picture, name, weight, and either the unlock button with the
// level and price it takes, or the level-up button with the fish's count and next price.
class FishBookItem final : public engine::Component {
  public:
    // Fields: "bgColor", the background of an ordinary fish's row (default: the row
    // image's own colour).
    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;

    void init(const std::string& key);
    void refresh();
    const std::string& key() const { return fishKey; }

  private:
    engine::Color bgColor = engine::Color::white();
    bool bgColorGiven = false;
    core::GameManager* gm = nullptr;
    std::string fishKey;
    engine::UiImage* bg = nullptr;
    engine::UiImage* img = nullptr;
    engine::Text* title = nullptr;
    engine::Text* desc = nullptr;
    engine::Button* unlockBtn = nullptr;
    engine::Text* unlockPrice = nullptr;
    engine::Text* unlockLevel = nullptr;
    engine::Button* lvupBtn = nullptr;
    engine::Text* lvupCount = nullptr;
    engine::Text* lvupPrice = nullptr;
    engine::Text* lvupComplete = nullptr;
};

// One row of the level-up panel: a fish that came within reach at the new level.
class LevelUpItem final : public engine::Component {
  public:
    void init(const std::string& key);
};

}  // namespace ui
