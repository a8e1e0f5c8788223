/*
 * Fills the rows of two fish lists: the book, where a fish is unlocked or levelled up, and the
 * level-up panel, which has no buttons. FishBookItem::init finds the row's parts and the buttons'
 * own sprites, then ends in refresh, which compares a fresh snapshot from shownState with the last
 * one drawn and rewrites the row only when they differ. A redraw wires at most one click, whose
 * handler asks the game manager to do the work and starts sparkle on success. Until init has set
 * the game manager, refresh does nothing. LevelUpItem::init skips repeated work in the same way,
 * comparing the fish and the language.
 */
#include "ui/fish_book_item.hpp"

#include <algorithm>
#include <cmath>

#include "adapters/localization.hpp"
#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_image.hpp"
#include "ui/ui_manager.hpp"
#include "ui/ui_parts.hpp"

namespace ui {

namespace {

void show(engine::Component* c, bool on) {
    if (c) c->gameObject().setActive(on);
}

// The fish key is also the picture's file name: "tuna" gives "Img/UI/Fish/tuna".
void showPicture(engine::UiImage* img, const std::string& key) {
    if (img) img->setSprite(engine::format("Img/UI/Fish/{0}", key));
}

constexpr float kSparkReach = 170.0f;  // canvas units from the button's middle
constexpr float kSparkSeconds = 0.8f;

constexpr engine::Color kSpecialRow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

}  // namespace

void FishBookItem::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    disabledSprite = engine::field(fields, "disabledSprite", disabledSprite);
    if (fields.contains("bgColor")) {
        bgColor = engine::fieldColor(fields, "bgColor", bgColor);
        // Tells a colour given in the template from the default, even when both are white; without
        // it init would replace the given one with the image's colour.
        bgColorGiven = true;
    }
}

void FishBookItem::init(const std::string& key) {
    gm = core::GameManager::getGm();
    fishKey = key;
    const engine::GameObject& row = gameObject();
    bg = row.get<engine::UiImage>();
    // Read before refresh below can paint the row in the special colour.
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
    // Null when the button or its image is absent; lookUsable then leaves that button alone.
    const auto lookOf = [](engine::Button* b) {
        const auto* image = b ? b->gameObject().get<engine::UiImage>() : nullptr;
        return image ? image->sprite() : nullptr;
    };
    // Both looks are kept before refresh runs, because it may put the disabled sprite on the very
    // images they are read from.
    unlockLook = lookOf(unlockBtn);
    lvupLook = lookOf(lvupBtn);
    // Each button carries one action at most, set whenever the row changes.
    for (engine::Button* b : {unlockBtn, lvupBtn})
        if (b) b->reserveClicks(1);
    if (gm) showPicture(img, key);
    refresh();
}

// Changes only the sprite. The button stays clickable, so a tap can still reach the handler and
// its error sound.
void FishBookItem::lookUsable(engine::Button* button, bool usable) {
    auto* image = button ? button->gameObject().get<engine::UiImage>() : nullptr;
    const auto& own = button == unlockBtn ? unlockLook : lvupLook;
    if (!image || !own) return;
    if (usable)
        image->setSprite(own);
    else
        image->setSprite(std::string_view(disabledSprite));
    // Holds the result of the latest call, whichever button it was for, so refresh makes its last
    // call for the button it shows.
    lookEnabled = usable;
}

// Needs a non-null gm, which refresh checks first.
FishBookItem::Shown FishBookItem::shownState() const {
    Shown s;
    const core::Fish* fish = gm->data().getFishInfo(fishKey);
    s.fish = fish;
    s.language = gm->localization().currentLanguage();
    const core::FishLevel* owned = gm->getFishLevel(fishKey);
    s.ownedLevel = owned ? owned->level : -1;
    s.reached = fish && gm->squidGeneration.current_level >= fish->level;
    // The price of the next step. With count_coin {10, 25}, level 0 costs 10 and level 1 costs 25;
    // at level 2 the table has ended and unlock_coin stays in place, where it can only influence
    // whether the row is redrawn.
    int price = fish ? fish->unlock_coin : 0;
    if (fish && owned && owned->level >= 0 &&
        owned->level < static_cast<int>(fish->count_coin.size()))
        price = fish->count_coin[static_cast<std::size_t>(owned->level)];
    // Kept as a yes or no, not as the coin total, so that earning coins redraws a row only when
    // the total crosses its price.
    s.affordable = gm->getCurrentCoin() >= price;
    return s;
}

void FishBookItem::refresh() {
    if (!gm) return;
    Shown now = shownState();
    if (shown == now) return;
    // The name and weight change only with the language.
    const bool named = shown && shown->fish == now.fish && shown->language == now.language;
    // Stored after `named` has compared the old snapshot, and before the fish is checked, so a key
    // without fish data is not tried again until the snapshot changes.
    shown = std::move(now);
    const core::Fish* fish = gm->data().getFishInfo(fishKey);
    if (!fish) return;
    adapters::Localization& terms = gm->localization();
    if (bg) bg->setColor(fish->is_charged_fish ? kSpecialRow : bgColor);
    // Undoes the black tint showLocked gives to a fish out of reach.
    if (img) img->setColor(engine::Color::white());
    if (!named) {
        setText(title, terms.translate("fish_" + fishKey));
        setText(desc, engine::format(terms.translate("kg"), fish->exp));
    }

    // Clicks from the last redraw go first; otherwise one press would run several actions.
    for (engine::Button* b : {unlockBtn, lvupBtn})
        if (b) b->removeAllClicks();
    // Everything optional is reset here, and the branches below turn on just what their state
    // needs.
    show(unlockBtn, false);
    show(lvupBtn, false);
    engine::GameObject* pricePanel = lvupPrice ? lvupPrice->gameObject().parent() : nullptr;
    if (pricePanel) pricePanel->setActive(true);
    show(lvupComplete, false);
    show(unlockLevel, false);

    const auto complete = [&] {
        show(lvupComplete, true);
        if (pricePanel) pricePanel->setActive(false);
    };
    // Builds a click handler that outlives this call, so it captures the row and two flags by
    // value and none of refresh's locals.
    const auto pressed = [this](bool unlock, bool errorSound) {
        return [this, unlock, errorSound] {
            UIManager* um = UIManager::getUm();
            if (um) um->soundBtn();
            if (!gm) return;
            // The game manager has the final word, whatever the button looks like. The handler
            // does not call refresh itself.
            const bool done = unlock ? gm->unlockFish(fishKey) : gm->levelUpFish(fishKey);
            if (!done && errorSound && um) um->soundError();
            if (done) {
                if (um) um->soundUnlock();
                sparkle();
            }
        };
    };
    const int coins = gm->getCurrentCoin();
    const int level = gm->squidGeneration.current_level;
    const auto showLocked = [&](bool ordinary) {
        const bool reached = level >= fish->level;
        if (ordinary && !reached && img) img->setColor(engine::Color::black());
        setText(unlockLevel,
                engine::format(terms.translate(reached ? "lv_met" : "lv_need"), fish->level));
        show(unlockLevel, true);
        // Only a charged fish can be free; its label then shows the "unlock" term instead of a
        // number, and reaching the level is enough.
        const bool free = !ordinary && fish->unlock_coin <= 0;
        const std::string price =
            free ? terms.translate("unlock") : core::GameManager::kDigit(fish->unlock_coin, 1000);
        setText(unlockPrice, engine::format(terms.translate("btn_unlock_price"), price));
        if (unlockBtn) unlockBtn->addClick(pressed(true, ordinary));
        // At a price of 60 with the level reached, 59 coins give the disabled look and 60 the
        // button's own.
        lookUsable(unlockBtn, reached && (free || coins >= fish->unlock_coin));
        show(unlockBtn, true);
    };

    // Comes before the branches so that their own lookUsable calls, for a locked row or a priced
    // level, override it.
    lookUsable(lvupBtn, true);
    const core::FishLevel* owned = gm->getFishLevel(fishKey);
    if (fish->is_charged_fish) {
        if (!owned) {
            showLocked(false);
            return;
        }
        // An owned charged fish has no further levels to buy: the first table entry is its count,
        // or 1 for an empty table, and the button gets no click.
        const int count = fish->count_coin.empty() ? 1 : fish->count_coin.front();
        setText(lvupCount, engine::format(terms.translate("fish_count"), count));
        complete();
        show(lvupBtn, true);
        return;
    }
    if (!owned) {
        showLocked(true);
        return;
    }
    // Levels count from 0, so a fish just owned at level 0 shows a count of 1.
    setText(lvupCount, engine::format(terms.translate("fish_count"), owned->level + 1));
    if (owned->level >= 0 && owned->level < static_cast<int>(fish->count_coin.size())) {
        const int price = fish->count_coin[static_cast<std::size_t>(owned->level)];
        setText(lvupPrice, engine::format(terms.translate("btn_upgrade_price"),
                                          core::GameManager::kDigit(price, 1000)));
        if (lvupBtn) lvupBtn->addClick(pressed(false, true));
        lookUsable(lvupBtn, coins >= price);
    } else {
        complete();
    }
    show(lvupBtn, true);
}

// The sparks lie in a ring round the button's middle, fly out, grow and fade, on real
// time: the book pauses the game.
void FishBookItem::sparkle() {
    engine::GameObject* sparks = gameObject().find("sparkle");
    if (!sparks) return;
    engine::TweenManager& tweens = scene().tweens();
    sparks->setActive(true);
    const auto& children = sparks->children();
    const float n = static_cast<float>(std::max<std::size_t>(children.size(), 1));
    for (std::size_t i = 0; i < children.size(); ++i) {
        engine::GameObject& spark = *children[i];
        auto* image = spark.get<engine::UiImage>();
        if (!image) continue;
        // A second burst may start while the first still runs; old tweens would pull against the
        // new ones.
        tweens.killAll(spark);
        // The half step centres each spark in its slice: with 8 sparks the first lies at 22.5
        // degrees and the rest follow every 45.
        const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / n;
        // Even sparks go 170 units out and odd ones 119, which makes the ring uneven.
        const float reach = kSparkReach * (i % 2 == 0 ? 1.0f : 0.7f);
        spark.setLocalPosition({0.0f, 0.0f});
        spark.setLocalScale({0.4f, 0.4f});
        image->setAlpha(1.0f);
        tweens.localMove(spark, engine::Vec2{std::cos(a), std::sin(a)} * reach, kSparkSeconds)
            .setEase(engine::Ease::SineInOut)
            .setUpdateRealTime();
        tweens.scale(spark, 1.2f, kSparkSeconds * 0.5f).setUpdateRealTime();
        // The fade waits 0.32 s and lasts 0.48 s, so it ends with the flight at 0.8 s.
        tweens
            .tweenFloat(
                spark, [image] { return image->alpha(); }, [image](float v) { image->setAlpha(v); },
                0.0f, kSparkSeconds * 0.6f)
            .setDelay(kSparkSeconds * 0.4f)
            .setUpdateRealTime();
    }
    // Drops the wait of an earlier burst, which would otherwise hide the ring in the middle of
    // this one.
    tweens.killAll(*sparks);
    // The ring hides once its sparks have faded; the wait is a tween of nothing.
    sparkTime = 0.0f;
    tweens
        .tweenFloat(
            *sparks, [this] { return sparkTime; }, [this](float v) { sparkTime = v; }, 1.0f,
            kSparkSeconds)
        .setUpdateRealTime()
        .onComplete([sparks] { sparks->setActive(false); });
}

bool FishBookItem::isSparkling() const {
    // The ring's active flag is the only record of a running burst; the wait tween in sparkle
    // clears it.
    const engine::GameObject* sparks = gameObject().find("sparkle");
    return sparks && sparks->activeSelf();
}

void LevelUpItem::init(std::string_view key) {
    core::GameManager* gm = core::GameManager::getGm();
    const core::Fish* fish = gm ? gm->data().getFishInfo(key) : nullptr;
    // Leaves before anything is recorded, so a later call with a known key still fills the row.
    if (!fish) return;
    const adapters::Localization& words = gm->localization();
    if (shownFish == fish && shownLanguage == words.currentLanguage()) return;
    shownFish = fish;
    shownLanguage = words.currentLanguage();
    const engine::GameObject& row = gameObject();
    engine::formatInto(picturePath, "Img/UI/Fish/{0}", fish->key);
    if (auto* picture = partAt<engine::UiImage>(row, "frame/img"))
        picture->setSprite(std::string_view(picturePath));
    nameTerm.assign("fish_").append(fish->key);
    setText(partAt<engine::Text>(row, "desc/title"), words.translateView(nameTerm));
    engine::formatInto(weightText, words.translateView("kg"), fish->exp);
    setText(partAt<engine::Text>(row, "desc/desc"), weightText);
}

}  // namespace ui
