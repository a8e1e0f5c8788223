/*
 * Reads a term from the scene data in load(), and in awake() swaps the wording of the neighbouring
 * Text for that term's translation.
 */
#include "ui/localized_text.hpp"

#include <nlohmann/json.hpp>

#include "adapters/localization.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/ui/text.hpp"

namespace ui {

void LocalizedText::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    // The current value is the fallback, so a missing field changes nothing.
    term = engine::field(fields, "term", term);
}

void LocalizedText::awake() {
    auto* label = gameObject().get<engine::Text>();
    if (!label) {
        engine::log().warn("LocalizedText on \"{}\" has no Text beside it", gameObject().name());
        return;
    }
    core::GameManager* gm = core::GameManager::getGm();
    if (!gm || term.empty()) return;
    label->setText(gm->localization().translate(term));
}

}  // namespace ui
