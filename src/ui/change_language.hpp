#pragma once

#include <string>

#include "engine/component.hpp"

namespace ui {

// On a language button of the settings: after the player confirms, switches the game to
// that language and starts the scene again, so every text is built anew in it; the
// settings open again after the start.
class ChangeLanguage final : public engine::Component {
  public:
    // Fields: "languageCode", a code the game's translations offer ("en", "es").
    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void awake() override;

    void change();
    std::string languageCode;
};

}  // namespace ui
