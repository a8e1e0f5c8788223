/*
 * Drives the rows of the fish book and of the level-up panel. A book row's init finds its parts by
 * path below the row and keeps the pointers, then refresh writes what depends on the game state:
 * colours, texts, which button shows and what a press does. The presses go to the GameManager, and
 * their handlers do not redraw the row, so a change shows when refresh next runs. load comes
 * before init, which falls back on the row image's own colour if no background was given.
 */
#include "ui/fish_book_item.hpp"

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

namespace {

// Switches the whole object that carries the component, so a button takes its labels with it. A
// part the row lacks arrives as null and is passed over.
void show(engine::Component* c, bool on) {
    if (c) c->gameObject().setActive(on);
}

void showPicture(engine::UiImage* img, const std::string& key) {
    if (img) img->setSprite(engine::format("Img/UI/Fish/{0}", key));
}

// Background of a charged fish's row; it wins over bgColor even when the template gives one.
constexpr engine::Color kSpecialRow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

}  // namespace

void FishBookItem::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    if (fields.contains("bgColor")) {
        bgColor = engine::fieldColor(fields, "bgColor", bgColor);
        // Kept apart from the colour because no colour value could mean "not given"; without the
        // flag init would replace a template's white with the image's own colour.
        bgColorGiven = true;
    }
}

void FishBookItem::init(const std::string& key) {
    gm = core::GameManager::getGm();
    fishKey = key;
    const engine::GameObject& row = gameObject();
    bg = row.get<engine::UiImage>();
    // Has to be read before refresh below, which tints this same image.
    if (bg && !bgColorGiven) bgColor = bg->color();
    img = partAt<engine::UiImage>(row, "frame/img");
    title = partAt<engine::Text>(row, "desc/title");
    desc = partAt<engine::Text>(row, "desc/desc");
    unlockBtn = partAt<engine::Button>(row, "unlock");
    unlockPrice = partAt<engine::Text>(row, "unlock/price");
    unlockLevel = partAt<engine::Text>(row, "unlock/lv");
    lvupBtn = partAt<engine::Button>(row, "lvup");
    lvupCount = partAt<engine::Text>(row, "lvup/count");
    lvupPrice = partAt<engine::Text>(row, "lvup/panel/price");
    lvupComplete = partAt<engine::Text>(row, "lvup/complete");
    if (gm) showPicture(img, key);
    refresh();
}

// Starts from a blank row each time: handlers removed, both buttons and the optional labels
// hidden, then only what the fish's state calls for is put back. That makes it fit to call again
// after any change. Without a manager or a known fish the row stays as it was.
void FishBookItem::refresh() {
    if (!gm) return;
    const core::Fish* fish = gm->data().getFishInfo(fishKey);
    if (!fish) return;
    adapters::Localization& terms = gm->localization();
    if (bg) bg->setColor(fish->is_charged_fish ? kSpecialRow : bgColor);
    if (img) img->setColor(engine::Color::white());
    setText(title, terms.translate("fish_" + fishKey));
    setText(desc, engine::format(terms.translate("kg"), fish->exp));

    // Handlers add up, so without this a row refreshed three times would buy three times on one
    // press.
    for (engine::Button* b : {unlockBtn, lvupBtn})
        if (b) b->removeAllClicks();
    show(unlockBtn, false);
    show(lvupBtn, false);
    // The panel round the price, not just its text, is what complete hides, so it is shown again
    // here before the state is worked out.
    engine::GameObject* pricePanel = lvupPrice ? lvupPrice->gameObject().parent() : nullptr;
    if (pricePanel) pricePanel->setActive(true);
    show(lvupComplete, false);
    show(unlockLevel, false);

    const auto complete = [&] {
        show(lvupComplete, true);
        if (pricePanel) pricePanel->setActive(false);
    };
    // The handler it returns outlives this call, so it captures the row and the two flags by
    // value; the other lambdas hold locals by reference and must not be kept.
    const auto pressed = [this](bool unlock, bool errorSound) {
        return [this, unlock, errorSound] {
            UIManager* um = UIManager::getUm();
            if (um) um->soundBtn();
            if (!gm) return;
            const bool done = unlock ? gm->unlockFish(fishKey) : gm->levelUpFish(fishKey);
            if (!done && errorSound && um) um->soundError();
        };
    };
    // An ordinary fish above the squid's level is blacked out to a silhouette: a level 5 fish is
    // black at level 4 and in colour at 5. The button still shows and takes presses; unlockFish
    // gives the answer.
    const auto showLocked = [&](bool ordinary) {
        if (ordinary && gm->squidGeneration.current_level < fish->level && img)
            img->setColor(engine::Color::black());
        setText(unlockLevel, engine::format(terms.translate("lv"), fish->level));
        show(unlockLevel, true);
        // Only a charged fish with no coin price shows the word in place of a number; an ordinary
        // one shows its price even at 0.
        setText(unlockPrice, !ordinary && fish->unlock_coin <= 0
                                 ? terms.translate("unlock")
                                 : core::GameManager::kDigit(fish->unlock_coin, 1000));
        if (unlockBtn) unlockBtn->addClick(pressed(true, ordinary));
        show(unlockBtn, true);
    };

    const core::FishLevel* level = gm->getFishLevel(fishKey);
    if (fish->is_charged_fish) {
        if (!level) {
            showLocked(false);
            return;
        }
        // An owned charged fish has nothing more to buy: its first count_coin entry is shown as
        // the count, or 1 if there is none, and the button gets no handler.
        const int count = fish->count_coin.empty() ? 1 : fish->count_coin.front();
        setText(lvupCount, engine::format(terms.translate("fish_count"), count));
        complete();
        show(lvupBtn, true);
        return;
    }
    if (!level) {
        showLocked(true);
        return;
    }
    setText(lvupCount, engine::format(terms.translate("fish_count"), level->level + 1));
    // Levels start at 0 and index the price of the next step. With three prices, levels 0 to 2
    // show a count of 1 to 3 and a price, and level 3 shows a count of 4 and the complete mark.
    if (level->level >= 0 && level->level < static_cast<int>(fish->count_coin.size())) {
        setText(lvupPrice, core::GameManager::kDigit(
                               fish->count_coin[static_cast<std::size_t>(level->level)], 1000));
        if (lvupBtn) lvupBtn->addClick(pressed(false, true));
    } else {
        complete();
    }
    // Shown at the top level too, since the count and the complete mark sit below this button.
    show(lvupBtn, true);
}

// Fills the row once and keeps no pointers. A missing manager leaves fish null, so the one check
// covers both.
void LevelUpItem::init(const std::string& key) {
    core::GameManager* gm = core::GameManager::getGm();
    const core::Fish* fish = gm ? gm->data().getFishInfo(key) : nullptr;
    if (!fish) return;
    const engine::GameObject& row = gameObject();
    showPicture(partAt<engine::UiImage>(row, "frame/img"), key);
    setText(partAt<engine::Text>(row, "desc/title"), gm->localization().translate("fish_" + key));
    setText(partAt<engine::Text>(row, "desc/desc"),
            engine::format(gm->localization().translate("kg"), fish->exp));
}

}  // namespace ui
