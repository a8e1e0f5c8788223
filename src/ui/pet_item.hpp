#pragma once

#include <optional>
#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace ui {

// One row of the pet list: picture, name, the bonus lines, and the equip or unequip
// button, or for an event pet not yet won, a hint of how to win it. An equipped pet's row
// is marked ("equipped": its frame and tag) and its button looks unlike the equip button.
class PetItem final : public engine::Component {
  public:
    // Fields: "equipSprite" and "equipOutline", "unequipSprite" and "unequipOutline": the
    // button's look and its label's outline for each action.
    std::string equipSprite = "Img/UI/button_green";
    std::string unequipSprite = "Img/UI/button_secondary";
    engine::Color equipOutline{0.114f, 0.369f, 0.2f, 1.0f};
    engine::Color unequipOutline{0.082f, 0.251f, 0.416f, 1.0f};

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void init(const std::string& key);
    void refresh();
    const std::string& key() const { return petKey; }

  private:
    // What the row shows follows from these alone; a refresh leaves a row whose state is
    // as it was (a breed or a meal refreshes every row) untouched.
    struct Shown {
        bool owned = false;
        bool equipped = false;
        std::string language;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown;
    std::string petKey;
};

}  // namespace ui
