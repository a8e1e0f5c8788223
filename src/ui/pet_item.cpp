/*
 * Fills one pet row from the game's state: init fixes the key and the picture, and refresh reads
 * ownership, equipped state and language and redraws the row only when one of them changed. Each
 * redraw rewrites the texts and wires the clicks afresh. A click changes the game manager's state,
 * not the row, which follows on its next refresh.
 */
#include "ui/pet_item.hpp"

#include "adapters/localization.hpp"
#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_image.hpp"
#include "ui/ui_manager.hpp"
#include "ui/ui_parts.hpp"

namespace ui {

// Each field passes its present value as the fallback, so a key left out of the scene keeps the
// default from the header.
void PetItem::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    equipSprite = engine::field(fields, "equipSprite", equipSprite);
    unequipSprite = engine::field(fields, "unequipSprite", unequipSprite);
    equipOutline = engine::fieldColor(fields, "equipOutline", equipOutline);
    unequipOutline = engine::fieldColor(fields, "unequipOutline", unequipOutline);
}

// The key is stored first because refresh looks the pet up by it. The picture depends on the key
// alone, so it is set here and not on every refresh.
void PetItem::init(const std::string& key) {
    petKey = key;
    core::GameManager* gm = core::GameManager::getGm();
    if (auto* img = partAt<engine::UiImage>(gameObject(), "frame/img"); img && gm)
        img->setSprite(engine::format("Img/UI/Pet/{0}", key));
    refresh();
}

void PetItem::refresh() {
    core::GameManager* gm = core::GameManager::getGm();
    const core::Pet* pet = gm ? gm->data().getPetData(petKey) : nullptr;
    // With no manager or an unknown key the row stays as it is, and shown is not touched, so a
    // later refresh can still draw it.
    if (!pet) return;
    adapters::Localization& terms = gm->localization();
    const bool owned = gm->isCharged(petKey);
    // Equipped is asked only of an owned pet, so an unowned row always counts as not equipped.
    Shown now{owned, owned && gm->isPetEquip(petKey), terms.currentLanguage()};
    // Before the first drawing shown is empty and equals no state, so the first refresh always
    // goes through.
    if (shown == now) return;
    shown = std::move(now);
    const engine::GameObject& row = gameObject();
    setText(partAt<engine::Text>(row, "text/title"), terms.translate("pet_" + petKey));
    std::string lines;
    // A bonus of zero or less adds no line; a multiplier of 0.5 is handed to the term as 50.
    const auto line = [&](const char* term, float multi) {
        if (multi <= 0.0f) return;
        lines += engine::format(terms.translate(term), multi * 100.0f) + "\n";
    };
    line("kg_per", pet->exp_multi_const);
    line("coin_per", pet->coin_multi_const);
    line("speed_per", pet->speed_multi_const);
    lines += terms.translate("pet_auto_cmd");
    setText(partAt<engine::Text>(row, "text/desc"), lines);

    auto* btn = partAt<engine::Button>(row, "btn");
    auto* buy = partAt<engine::Button>(row, "buy");
    // Clicks add up on a button, so without this a row drawn twice would run its action twice for
    // one tap.
    for (engine::Button* b : {btn, buy})
        if (b) b->removeAllClicks();
    const std::string key = petKey;
    const bool equipped = shown->equipped;
    if (buy) buy->gameObject().setActive(!owned);
    if (btn) btn->gameObject().setActive(owned);
    for (const char* mark : {"equipped", "equipped_tag"})
        if (engine::GameObject* shown = gameObject().find(mark)) shown->setActive(equipped);
    if (owned) {
        // Any number of pets may swim along; the row's label flips when the list refreshes.
        auto* label = partAt<engine::Text>(row, "btn/Text");
        setText(label, terms.translate(equipped ? "btn_unequip" : "btn_equip"));
        if (label) label->outlineColor = equipped ? unequipOutline : equipOutline;
        if (auto* look = btn ? btn->gameObject().get<engine::UiImage>() : nullptr)
            look->setSprite(std::string_view(equipped ? unequipSprite : equipSprite));
        // The click keeps copies of the key and of the state drawn. Its action thus matches the
        // label on the button until a refresh sees the change and wires the opposite one.
        if (btn)
            btn->addClick([key, equipped] {
                if (UIManager* um = UIManager::getUm()) um->soundBtn();
                core::GameManager* g = core::GameManager::getGm();
                if (!g) return;
                if (equipped)
                    g->unEquipPet(key);
                else
                    g->equipPet(key);
            });
        return;
    }
    // An event pet not yet won: the button only says how to win it.
    setText(partAt<engine::Text>(row, "buy/Text"), terms.translate("btn_reward"));
    if (buy)
        buy->addClick([] {
            UIManager* um = UIManager::getUm();
            core::GameManager* g = core::GameManager::getGm();
            if (!um || !g) return;
            um->soundBtn();
            um->setMsg(g->localization().translate("btn_reward_msg"));
        });
}

}  // namespace ui
