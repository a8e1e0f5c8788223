#include "ui/change_language.hpp"

#include "adapters/localization.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/ui/button.hpp"
#include "ui/ui_manager.hpp"

namespace ui {

void ChangeLanguage::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    languageCode = engine::field(fields, "languageCode", languageCode);
}

void ChangeLanguage::awake() {
    if (auto* button = gameObject().get<engine::Button>()) button->addClick([this] { change(); });
}

// A code the game does not offer, or the language already in use, does nothing more
// than the click's sound.
void ChangeLanguage::change() {
    if (UIManager* um = UIManager::getUm()) um->soundBtn();
    core::GameManager* gm = core::GameManager::getGm();
    if (!gm || languageCode.empty()) return;
    adapters::Localization& language = gm->localization();
    if (!language.offers(languageCode) || language.currentLanguage() == languageCode) return;
    language.setCurrentLanguage(languageCode);
    gm->saveAndRestart();
}

}  // namespace ui
