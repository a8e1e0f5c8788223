#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace core {
class GameManager;
}
namespace engine {
class Button;
struct Sprite;
class Text;
class UiImage;
}  // namespace engine

namespace ui {

// One row of the fish book: picture, name, weight, and either the unlock button with the
// level and price it takes, or the level-up button with the fish's count and next price.
// Each button says what it does and what it costs ("Unlock · 60", "Upgrade · 25"), the
// level reads as a requirement, and a button the player cannot use yet looks disabled
// (a tap on it still says why).
class FishBookItem final : public engine::Component {
  public:
    // Fields: "bgColor", the background of an ordinary fish's row (default: the row
    // image's own colour); "disabledSprite", the look of a button the player cannot use yet.
    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;

    void init(const std::string& key);
    void refresh();
    const std::string& key() const { return fishKey; }
    // Whether the shown button looks usable now (coins and level enough).
    bool buttonLooksEnabled() const { return lookEnabled; }
    // Sparks fly out of the row's button: a fish was just unlocked or levelled up.
    void sparkle();
    bool isSparkling() const;

  private:
    // Gives the button its own look or the disabled one.
    void lookUsable(engine::Button* button, bool usable);

    // What the row shows follows from these alone; the book opens without touching the
    // rows whose state is as it was.
    struct Shown {
        const void* fish = nullptr;
        int ownedLevel = -1;  // -1: locked
        bool reached = false;
        bool affordable = false;
        std::string language;
        bool operator==(const Shown&) const = default;
    };
    Shown shownState() const;
    std::optional<Shown> shown;

    std::string disabledSprite = "Img/UI/button_disabled";
    std::shared_ptr<const engine::Sprite> unlockLook, lvupLook;  // the buttons' own, read at init
    bool lookEnabled = true;
    float sparkTime = 0.0f;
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

// One row of the level-up panel: a fish that came within reach at the new level. The
// panel keeps its rows from open to open, so a row rewrites its picture and texts only for
// another fish or another language, into strings it keeps.
class LevelUpItem final : public engine::Component {
  public:
    void init(std::string_view key);

  private:
    const void* shownFish = nullptr;
    std::string shownLanguage;
    std::string picturePath, nameTerm, weightText;
};

}  // namespace ui
