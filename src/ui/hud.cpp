// The heads-up display: weight, level, coins, DNA, the boost button and the buff badges,
// with the boost information and boost offer panels behind them.
#include <cmath>

#include "adapters/localization.hpp"
#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/rounding.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_image.hpp"
#include "ui/gain_effects.hpp"
#include "ui/ui_manager.hpp"
#include "ui/ui_parts.hpp"

namespace ui {

namespace {

// The long icon goes with startBoost(true) and the short one with startBoost(false).
constexpr const char* kLongBoostIcon = "Img/UI/icon_ads_buff";
constexpr const char* kShortBoostIcon = "Img/UI/icon_noads_buff";

// The range is set before the value, so that a value beyond the old maximum is measured against
// the new one.
void setBar(engine::Slider* bar, float max, float value) {
    if (!bar) return;
    bar->setMinValue(0.0f);
    bar->setMaxValue(max);
    bar->setValue(value);
}

// Seconds as whole minutes for a label; halves go to the even minute.
int wholeMinutes(float seconds) {
    // 90 seconds is 1.5 and gives 2; 150 seconds is 2.5 and gives 2 as well.
    return engine::roundToInt(static_cast<double>(seconds) / 60.0);
}

// True when `value` went up since `shown`, which then holds it; the first showing is no gain.
template <typename T>
bool rose(std::optional<T>& shown, T value) {
    // The value is stored on a fall too, so the next gain is measured from there: after coins drop
    // from 100 to 40, a rise to 50 counts.
    const bool up = shown && *shown < value;
    shown = value;
    return up;
}

}  // namespace

// Weight towards the next level.

void UIManager::initTopExp() {
    exp = findPart<engine::Slider>("floating_panel/top_up/left/exp");
    expPer = findPart<engine::Text>("floating_panel/top_up/left/exp/fill_area/exp_per");
    refreshTopExp();
}

void UIManager::refreshTopExp() {
    if (!gm) return;
    const core::LevelInfo* level =
        gm->data().getCurrentLevelInfo(gm->squidGeneration.current_level);
    if (!level) return;
    // A negative requirement marks a level with nothing further to reach; the bar is drawn full
    // whatever the current weight.
    if (level->level_up_exp < 0.0f) {
        setBar(exp, 100.0f, 100.0f);
        setText(expPer, "MAX");
        return;
    }
    const float current = gm->squidGeneration.current_exp;
    setBar(exp, level->level_up_exp, current);
    // Every meal: formatted into the text's kept string.
    engine::formatInto(expText_, "{0:F1}/{1}(kg)", current, level->level_up_exp);
    setText(expPer, expText_);
}

// Level and generation.

void UIManager::initTopLevel() {
    topLv = findPart<engine::Text>("floating_panel/top_up/left/level");
    refreshTopLevel();
}

void UIManager::refreshTopLevel() {
    if (!gm) return;
    engine::formatInto(levelText_, termView("top_level"), gm->squidGeneration.current_level,
                       gm->squidGeneration.current_generation);
    setText(topLv, levelText_);
    // A new level, or a new tier with it, bursts out round the squid.
    const std::pair<int, int> growth{gm->squidGeneration.current_level,
                                     gm->squidGeneration.current_tier};
    // Copied first, because rose overwrites the stored pair and the test below needs the old level
    // and tier.
    const std::optional<std::pair<int, int>> before = shownGrowthForFx_;
    // Pairs compare by level, then by tier. From (4, 1), a step to (5, 1) gives the small burst
    // and (5, 2) the big one; (5, 1) to (5, 2) gives none, as the level must rise. When rose is
    // true the old pair exists, so reading `before` is valid. It stands first in the condition so
    // that the stored pair moves on even without the effects object.
    if (rose(shownGrowthForFx_, growth) && gainFx && before->first < growth.first)
        if (const core::SquidAvatar* squid = gm->getSquidInGame())
            gainFx->burst(squid->gameObject().position(), before->second < growth.second);
}

// Coins, on the HUD and inside the fish book.

void UIManager::initTopCoin() {
    // The effects object is found here for the level, coin and DNA refreshes alike; they show no
    // effects until this has run.
    if (engine::GameObject* fx = findObject("gain_fx")) gainFx = fx->get<GainEffects>();
    topCoin = findPart<engine::Text>("floating_panel/top_up/left/coin/value");
    fishBookCoin = findPart<engine::Text>("layer_panel/fish_book/scroll/coin/value");
    refreshTopCoin();
}

void UIManager::refreshTopCoin() {
    if (!gm) return;
    const std::string s = core::GameManager::kDigit(gm->squidGeneration.current_coin, 10000);
    setText(topCoin, s);
    setText(fishBookCoin, s);
    // rose is called before gainFx is tested, so the stored total keeps up in either case. The
    // first refresh only records the total, and no icons fly for coins already held.
    if (rose(shownCoinForFx_, gm->squidGeneration.current_coin) && gainFx)
        if (const core::SquidAvatar* squid = gm->getSquidInGame())
            gainFx->fly(GainEffects::Gain::Coin, squid->getMouthPosition());
}

// DNA towards breeding, and the mark that says breeding is ready.

void UIManager::initTopGene() {
    onClick(findPart<engine::Button>("floating_panel/top_right/gene"), [this] {
        soundBtn();
        toggleGenerationInfo(true);
    });
    // Unlike the other top parts, the bar is not filled here; it waits for a call to
    // refreshTopGene.
    gene = findPart<engine::Slider>("floating_panel/top_up/left/gene");
    geneIconMark = findObject("floating_panel/top_right/gene/upgrade");
}

void UIManager::refreshTopGene() {
    if (!gm) return;
    const core::Generation* generation =
        gm->data().getCurrentSquidGenerationInfo(gm->squidGeneration.current_generation);
    if (!generation) return;
    const int n = generation->next_gene;
    const int current = gm->squidGeneration.current_gene;
    // A requirement of 10 is met by 10 or more. A negative one means there is no next step: the
    // bar is drawn full below, yet breeding does not count as ready.
    const bool full = n >= 0 && n <= current;
    if (gainFx) {
        gainFx->setGeneReady(full);
        // Here the stored count moves only while the effects object exists, so the first refresh
        // after it is found sets the starting point. A drop in DNA is stored as well and launches
        // nothing.
        if (rose(shownGeneForFx_, current))
            if (const core::SquidAvatar* squid = gm->getSquidInGame())
                gainFx->fly(GainEffects::Gain::Gene, squid->getMouthPosition());
    }
    if (n >= 0)
        setBar(gene, static_cast<float>(n), static_cast<float>(current));
    else
        setBar(gene, 100.0f, 100.0f);
    if (!geneIconMark) return;
    // Read before the mark is switched, so that only the change from hidden to shown causes the
    // wobble and later refreshes stay still.
    const bool wasShown = geneIconMark->activeSelf();
    geneIconMark->setActive(full);
    // The gene button wobbles once as breeding becomes ready.
    if (full && !wasShown)
        if (engine::GameObject* button = geneIconMark->parent()) shake(*button);
}

// The boost button and its cool-down.

void UIManager::initBoostBtn() {
    boostBtn = findPart<engine::Button>("floating_panel/right_bottom/boost");
    boostBtnTime = findPart<engine::Text>("floating_panel/right_bottom/boost/Text");
    onClick(boostBtn, [this] {
        soundBtn();
        toggleAds(true);
    });
    // Runs last, since the refresh returns at once while the button has not been found.
    refreshBoostBtn();
}

void UIManager::refreshBoostBtn() {
    if (!gm || !boostBtn) return;
    const float t = gm->squidGeneration.left_ads_buff_cool_time;
    if (t > 0.0f) {
        boostBtn->setInteractable(false);
        // The label is formatted again only when the time has moved since the last refresh.
        if (t != shownCoolTime_) setText(boostBtnTime, core::GameManager::getPrettyTime(t));
    } else {
        // The button wobbles once when its cool-down ends.
        if (!boostBtn->interactable()) shake(boostBtn->gameObject());
        // Must follow the test above: the disabled state left by an earlier refresh is what shows
        // that a cool-down has just ended.
        boostBtn->setInteractable(true);
        setText(boostBtnTime, {});
    }
    shownCoolTime_ = t;
}

// The three buff badges and the information panel behind them.

void UIManager::initBuffDisp() {
    if (auto* container = findPart<engine::RectTransform>("floating_panel/left/buff")) {
        const auto* layout = container->gameObject().get<engine::VerticalLayoutGroup>();
        // Three badges have two gaps between them. A container 330 high with spacing 10 and
        // padding 5 at top and bottom leaves 330 - 30 = 300, or 100 for each badge. Without a
        // layout group both amounts are 0.
        const float spacing = layout ? layout->spacing : 0.0f;
        const float insets = layout ? layout->padding.top + layout->padding.bottom : 0.0f;
        // Three badges fill the container exactly.
        buffItemHeight = (container->size().y - (spacing * 2.0f + insets)) / 3.0f;
    }
    // The reference members let the loop below write straight into the manager's own pointers.
    struct Badge {
        const char* path;
        engine::GameObject*& rect;
        engine::Text*& value;
    };
    const Badge badges[] = {{"floating_panel/left/buff/exp", buffExpRt, buffExp},
                            {"floating_panel/left/buff/coin", buffCoinRt, buffCoin},
                            {"floating_panel/left/buff/speed", buffSpeedRt, buffSpeed}};
    for (const Badge& badge : badges) {
        badge.rect = findObject(badge.path);
        // A missing badge leaves its pointer null, and refreshBuff checks for that before
        // switching it on or off.
        if (!badge.rect) continue;
        if (auto* rect = badge.rect->get<engine::RectTransform>()) rect->setHeight(buffItemHeight);
        onClick(badge.rect->get<engine::Button>(), [this] {
            soundBtn();
            toggleBoostInfo(true);
        });
        badge.value = findPart<engine::Text>("value", badge.rect);
    }
    buffInfo = findObject("layer_panel/boost_info");
    if (buffInfo) {
        onClick(findPart<engine::Button>("close", buffInfo), [this] {
            soundBtn();
            toggleBoostInfo(false);
        });
        buffExpDesc = findPart<engine::Text>("wrapper/panel/exp/desc/Text", buffInfo);
        buffCoinDesc = findPart<engine::Text>("wrapper/panel/coin/desc/Text", buffInfo);
        buffSpeedDesc = findPart<engine::Text>("wrapper/panel/speed/desc/Text", buffInfo);
    }
    // Comes after the lookups because refreshBuff records the buff as shown even when the labels
    // are still null, and would then skip the same values later.
    refreshBuff();
}

void UIManager::refreshBuff() {
    if (!gm) return;
    const core::Buff& buff = gm->getBuff();
    // Once a second, and mostly unchanged: only a change is written.
    if (shownBuff_ && shownBuff_->exp_multi_const == buff.exp_multi_const &&
        shownBuff_->coin_multi_const == buff.coin_multi_const &&
        shownBuff_->speed_multi_const == buff.speed_multi_const &&
        shownBuff_->exp_desc == buff.exp_desc && shownBuff_->coin_desc == buff.coin_desc &&
        shownBuff_->speed_desc == buff.speed_desc)
        return;
    // A copy, so the next call compares with what was drawn and not with the game's live buff.
    shownBuff_ = buff;
    struct Line {
        float multi;
        engine::GameObject* badge;
        engine::Text* value;
        engine::Text* desc;
        // Refers to the buff's own text, which is enough because the lines last only for this
        // call.
        const std::string& source;
    };
    const Line lines[] = {
        {buff.exp_multi_const, buffExpRt, buffExp, buffExpDesc, buff.exp_desc},
        {buff.coin_multi_const, buffCoinRt, buffCoin, buffCoinDesc, buff.coin_desc},
        {buff.speed_multi_const, buffSpeedRt, buffSpeed, buffSpeedDesc, buff.speed_desc}};
    bool badgesChanged = false;
    for (const Line& line : lines) {
        // A sum of fractions carries float dust (0.3 + 0.15 + 0.3 gives 75.00001 %): the
        // badge shows the percent to a hundredth.
        const float p = std::round(line.multi * 10000.0f) / 100.0f;
        setText(line.value, engine::format("+{0}%", p));
        // The rounded percent decides, not the raw bonus: 0.00004 becomes 0.4, rounds to 0 and
        // hides the badge, so "+0%" is not left on display.
        if (line.badge && line.badge->activeSelf() != (p > 0.0f)) {
            line.badge->setActive(p > 0.0f);
            badgesChanged = true;
        }
        setText(line.desc, line.source);
    }
    // The three badges share one parent, so the first one's parent serves for all. The layout is
    // rebuilt once after the loop, and only if a badge appeared or vanished.
    if (badgesChanged && buffExpRt && buffExpRt->parent())
        if (auto* layout = buffExpRt->parent()->get<engine::VerticalLayoutGroup>())
            layout->rebuild();
}

void UIManager::toggleBoostInfo(bool flag) {
    if (flag)
        openPanel(buffInfo);
    else
        closePanel(buffInfo);
}

// The running-boost indicator and the boost offer panel.

void UIManager::initAds() {
    adsBtn = findObject("floating_panel/right/ads");
    adsBtnImg = findPart<engine::UiImage>("floating_panel/right/ads/Image");
    adsBtnTime = findPart<engine::Text>("floating_panel/right/ads/time");
    // Captures only `this`, so the click handlers below can keep their own copies after this
    // function returns.
    const auto showIcon = [this](const char* path) {
        if (adsBtnImg && gm) adsBtnImg->setSprite(gm->resourceSpriteLoad(path));
    };
    // Restores the icon that matches the stored kind of boost; later refreshes change the time and
    // visibility but not the icon.
    if (gm) showIcon(gm->squidGeneration.is_ads_buff ? kLongBoostIcon : kShortBoostIcon);
    setText(adsBtnTime, {});
    ads = findObject("layer_panel/ads");
    // The indicator above works without the offer panel, so it is set up before this exit.
    if (!ads) return;
    noAdsStartBtn = findPart<engine::Button>("panel/btn/no_ads", ads);
    noAdsStartBtnText = findPart<engine::Text>("panel/btn/no_ads/Text", ads);
    adsStartBtn = findPart<engine::Button>("panel/btn/ads", ads);
    adsStartBtnText = findPart<engine::Text>("panel/btn/ads/Text", ads);
    adsDesc = findPart<engine::Text>("panel/current/desc", ads);
    if (gm) {
        setText(noAdsStartBtnText, engine::format(term("minute"), wholeMinutes(gm->noAdsBuffTime)));
        setText(adsStartBtnText, engine::format(term("ads_min"), wholeMinutes(gm->adsBuffTime)));
    }
    onClick(noAdsStartBtn, [this, showIcon] {
        soundBtn();
        showIcon(kShortBoostIcon);
        if (gm) gm->startBoost(false);
    });
    onClick(adsStartBtn, [this, showIcon] {
        soundBtn();
        showIcon(kLongBoostIcon);
        if (gm) gm->startBoost(true);
    });
    onClick(findPart<engine::Button>("cancel", ads), [this] {
        soundBtn();
        toggleAds(false);
    });
}

// The argument is ignored; the label and the indicator follow the remaining time alone.
void UIManager::refreshAdsOkBtnText(bool) {
    if (!gm) return;
    const float t = gm->squidGeneration.left_ads_buff_time;
    // At zero the label becomes empty instead of showing a time.
    if (t != shownBoostTime_)
        setText(adsBtnTime, t > 0.0f ? core::GameManager::getPrettyTime(t) : std::string());
    shownBoostTime_ = t;
    // The indicator is visible exactly while boost time remains, and is touched only when that
    // changes.
    if (adsBtn && adsBtn->activeSelf() != (t > 0.0f)) adsBtn->setActive(t > 0.0f);
}

void UIManager::toggleAds(bool flag) {
    // Closing comes before the check on gm, so the panel can be shut without a game manager.
    if (!flag) {
        closePanel(ads);
        return;
    }
    if (!gm) return;
    // No new offer while a boost runs: the game resumes, a message says so, and the panel stays
    // shut.
    if (gm->squidGeneration.left_ads_buff_time > 0.0f) {
        gm->resumeGame();
        setMsg(term("already_msg"));
        return;
    }
    // The bonuses are fractions, so 0.5 reads as 50 in the text. The text is built anew at each
    // opening and so follows the current terms and values.
    const core::Buff& boost = gm->adsBuffConst;
    const std::string desc =
        "-" + term("auto") + "\n-" +
        engine::format(term("kg_per"), boost.exp_multi_const * 100.0f) + "\n-" +
        engine::format(term("coin_per"), boost.coin_multi_const * 100.0f) + "\n-" +
        engine::format(term("speed_per"), boost.speed_multi_const * 100.0f);
    setText(adsDesc, desc);
    refreshAdsOkBtnText(true);
    openPanel(ads);
}

}  // namespace ui
