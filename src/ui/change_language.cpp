#include "ui/change_language.hpp"

#include "adapters/localization.hpp"
#include "adapters/preferences.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "engine/format.hpp"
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
    if (UIManager* ui = UIManager::getUm()) ui->soundBtn();
    core::GameManager* gm = core::GameManager::getGm();
    if (!gm || languageCode.empty()) return;
    adapters::Localization& language = gm->localization();
    if (!language.offers(languageCode) || language.currentLanguage() == languageCode) return;
    std::string name = languageCode;
    for (const adapters::Language& offered : language.languages())
        if (offered.code == languageCode) name = offered.name;
    UIManager* um = UIManager::getUm();
    const auto restart = [code = languageCode] {
        core::GameManager* game = core::GameManager::getGm();
        if (!game || !game->localization().setCurrentLanguage(code)) return;
        // The player comes back to the settings they were in.
        game->prefs().setInt(core::kPrefReopenConfig, 1);
        game->saveAndRestart();
    };
    if (!um) {
        restart();
        return;
    }
    // A restart is a big thing to happen on one tap: the player says yes first.
    um->toggleConfirm(true, language.translate("lang_restart_title"),
                      engine::format(language.translate("lang_restart_msg"), name), restart, {});
}

}  // namespace ui
