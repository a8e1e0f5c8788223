#pragma once

#include <string>

#include "engine/component.hpp"

namespace ui {

// A fixed label in the player's language: when it wakes, the Text on its object takes the
// translation of its term. Without a game manager (a tool or a bare scene) the Text keeps
// what the scene wrote, which is the English label.
class LocalizedText final : public engine::Component {
  public:
    // Fields: "term" (a key of the localisation tables).
    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void awake() override;

    std::string term;
};

}  // namespace ui
