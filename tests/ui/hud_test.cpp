/*
 * Checks the HUD and the panels reached from it by acting on game state and reading what the
 * player would see. A typical test writes into the state behind gm, calls one of um's refresh
 * methods, then compares texts, bars and open flags found by object path. Others click objects or
 * advance the host's clock, so that the game's own loop brings the screen up to date. Expected
 * texts are mostly built from the same translated terms and table records the game uses, so they
 * hold when wording or balance changes.
 */
#include <string>
#include <vector>

#include "adapters/localization.hpp"
#include "engine/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "support/allocation_count.hpp"
#include "ui_fixture.hpp"

namespace {

using Hud = test_support::ShippedUi;

// The translated term is itself the format pattern, so the language decides where the number
// stands and what surrounds it. The value goes in as given: callers scale a share to a percent
// first, 0.25 becoming 25.
std::string formatTerm(core::GameManager& gm, const char* key, float value) {
    return engine::format(gm.localization().translate(key), value);
}

}  // namespace

TEST_F(Hud, TheWeightBarFillsTowardsTheNextLevelAndReadsMaxOnTheLast) {
    core::SquidGeneration& sg = gm->getSquidGen();
    const core::LevelInfo* first = gm->data().getCurrentLevelInfo(sg.current_level);
    ASSERT_NE(first, nullptr);
    // 3.25 lies exactly between two tenths and is expected to read 3.3, so the text rounds the
    // half up while the bar keeps the exact value.
    sg.current_exp = 3.25f;
    um->refreshTopExp();
    const auto* bar = object("floating_panel/top_up/left/exp").get<engine::Slider>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->maxValue(), first->level_up_exp);
    EXPECT_FLOAT_EQ(bar->value(), 3.25f);
    EXPECT_EQ(textAt("floating_panel/top_up/left/exp/fill_area/exp_per"),
              engine::format("3.3/{0}(kg)", first->level_up_exp));

    // The last record has no next level to fill towards. Experience is still 3.25 here, so 100 of
    // 100 shows that the bar no longer follows it.
    sg.current_level = gm->data().levelInfoList().records().back().level;
    um->refreshTopExp();
    EXPECT_EQ(textAt("floating_panel/top_up/left/exp/fill_area/exp_per"), "MAX");
    EXPECT_FLOAT_EQ(bar->maxValue(), 100.0f);
    EXPECT_FLOAT_EQ(bar->value(), 100.0f);
}

TEST_F(Hud, CoinsReadInThousandsFromTenThousandOnTheHudAndInTheFishBook) {
    // Both sides of the switch at 10000 are covered: 9999 is still written in full, 10000 drops
    // its empty decimal, and 12345 is 12.345 thousands, cut to one decimal. One refresh must bring
    // both places up to date.
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "0"}, {9999, "9999"}, {10000, "10K"}, {10500, "10.5K"}, {12345, "12.3K"}};
    for (const auto& [coins, shown] : cases) {
        gm->getSquidGen().current_coin = coins;
        um->refreshTopCoin();
        EXPECT_EQ(textAt("floating_panel/top_up/left/coin/value"), shown) << coins;
        EXPECT_EQ(textAt("layer_panel/fish_book/scroll/coin/value"), shown) << coins;
    }
}

// Numbers follow the language they are shown in: a decimal comma and "." between digit
// groups in Spanish, and back to the English way after switching back.
TEST_F(Hud, NumbersAreWrittenInTheWayOfTheCurrentLanguage) {
    struct Case {
        const char* language;
        const char* weight;
        const char* coins;
        // An amount that doesn't come from current_coin: it stays one thousand while the player
        // holds 12345. It is kept as finished text, so formatting the expected line can't regroup
        // its digits.
        const char* calendarCoins;
    };
    const Case cases[] = {{"es", "3,3/25(kg)", "12,3K", "1.000"},
                          {"en", "3.3/25(kg)", "12.3K", "1,000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        restartIn(c.language);
        // The expected weights spell out the limit 25, so a changed level table stops the test
        // here with a clear reason instead of failing later on a text.
        ASSERT_EQ(gm->data().getCurrentLevelInfo(1)->level_up_exp, 25.0f) << "the cases' table";
        gm->getSquidGen().current_exp = 3.25f;
        gm->getSquidGen().current_coin = 12345;
        um->refreshTopExp();
        um->refreshTopCoin();
        EXPECT_EQ(textAt("floating_panel/top_up/left/exp/fill_area/exp_per"), c.weight);
        EXPECT_EQ(textAt("floating_panel/top_up/left/coin/value"), c.coins);
        EXPECT_EQ(textAt("layer_panel/att/panel/wrapper/top/d1/desc"),
                  engine::format(gm->localization().translate("coin"), c.calendarCoins));
    }
}

TEST_F(Hud, TheLevelLineShowsLevelAndGeneration) {
    gm->getSquidGen().current_level = 4;
    gm->getSquidGen().current_generation = 2;
    um->refreshTopLevel();
    EXPECT_EQ(textAt("floating_panel/top_up/left/level"),
              engine::format(gm->localization().translate("top_level"), 4, 2));
}

// A meal rewrites the weight line and a level-up the level line: both are formatted into
// room their texts keep, so once shown at that length neither touches the heap, however
// long the numbers of the late levels make them.
TEST_F(Hud, TheWeightAndLevelLinesAreRewrittenWithoutTouchingTheHeap) {
    core::SquidGeneration& sg = gm->getSquidGen();
    const auto& levels = gm->data().levelInfoList().records();
    // Guards the index below: with fewer than two records the unsigned subtraction would wrap
    // round and read far outside the table.
    ASSERT_GE(levels.size(), 2u);
    const core::LevelInfo& late = levels[levels.size() - 2];  // the last with a next level
    sg.current_level = late.level;
    sg.current_generation = 12;
    // The first refresh may allocate and isn't counted. It uses a weight just under the limit and
    // a two-digit generation, so the texts measured later need no more room than these.
    sg.current_exp = late.level_up_exp - 0.25f;
    um->refreshTopExp();
    um->refreshTopLevel();
    struct Meal {
        float exp;
    };
    for (const Meal meal : {Meal{late.level_up_exp - 1.75f}, Meal{12.5f}, Meal{0.0f}}) {
        sg.current_exp = meal.exp;
        // Differs from the 12 shown before, so the first measured refresh has a new level line to
        // write, at the same length.
        sg.current_generation = 11;
        // Only the two refreshes stand between the readings of the counter. The text checks come
        // afterwards because they build strings of their own, which could be counted too.
        const std::uint64_t before = test_support::allocationsOnThisThread();
        um->refreshTopExp();
        um->refreshTopLevel();
        EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u) << meal.exp;
        EXPECT_EQ(textAt("floating_panel/top_up/left/exp/fill_area/exp_per"),
                  engine::format("{0:F1}/{1}(kg)", meal.exp, late.level_up_exp));
        EXPECT_EQ(textAt("floating_panel/top_up/left/level"),
                  engine::format(gm->localization().translate("top_level"), late.level, 11));
    }
}

// The mark appears as breeding becomes ready, and the gene button wobbles that once.
TEST_F(Hud, ReadyToBreedShowsTheMarkAndShakesTheGeneButtonOnce) {
    core::SquidGeneration& sg = gm->getSquidGen();
    const core::Generation* g = gm->data().getCurrentSquidGenerationInfo(sg.current_generation);
    ASSERT_NE(g, nullptr);
    // A generation with a negative next_gene has no next one, so there would be no threshold to
    // step over.
    ASSERT_GT(g->next_gene, 0);
    engine::GameObject& button = object("floating_panel/top_right/gene");
    // Plays 30 frames and returns the largest tilt seen in either direction. A single reading
    // could miss a shake, since a swing passes through zero.
    const auto wobbles = [&] {
        float most = 0.0f;
        for (int i = 0; i < 30; ++i) {
            host->frames(1);
            most = std::max(most, std::abs(button.localRotation()));
        }
        return most;
    };
    // One gene short of the threshold: no mark and no movement at all. The next step adds just the
    // missing gene.
    sg.current_gene = g->next_gene - 1;
    um->refreshTopGene();
    EXPECT_FALSE(isOpen("floating_panel/top_right/gene/upgrade"));
    EXPECT_EQ(wobbles(), 0.0f);

    sg.current_gene = g->next_gene;
    um->refreshTopGene();
    EXPECT_TRUE(isOpen("floating_panel/top_right/gene/upgrade"));
    EXPECT_GT(wobbles(), 1.0f);
    host->advance(1.0f);
    EXPECT_NEAR(button.localRotation(), 0.0f, 1e-3f) << "the shake ends where it began";

    // Being ready isn't enough to shake the button; only becoming ready is. Five genes past the
    // threshold change the count but not that state.
    sg.current_gene = g->next_gene + 5;
    um->refreshTopGene();
    EXPECT_EQ(wobbles(), 0.0f) << "still full: no second shake";
}

TEST_F(Hud, TheLastGenerationShowsAFullBarWithoutTheMark) {
    core::SquidGeneration& sg = gm->getSquidGen();
    sg.current_generation = gm->data().generationList().records().back().generation;
    // A negative next_gene marks the last generation. The bar then shows a fixed 100 of 100,
    // whatever the gene count, here 1000.
    ASSERT_LT(gm->data().getCurrentSquidGenerationInfo(sg.current_generation)->next_gene, 0);
    sg.current_gene = 1000;
    um->refreshTopGene();
    const auto* bar = object("floating_panel/top_up/left/gene").get<engine::Slider>();
    EXPECT_FLOAT_EQ(bar->value(), 100.0f);
    EXPECT_FLOAT_EQ(bar->maxValue(), 100.0f);
    EXPECT_FALSE(isOpen("floating_panel/top_right/gene/upgrade"));
}

TEST_F(Hud, TheBoostButtonCoolsDownThenWakesWithOneShake) {
    auto* button = object("floating_panel/right_bottom/boost").get<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->interactable());
    // 61 seconds read as 1:01, with the seconds padded to two digits. The button can't be pressed
    // while any cooldown is left.
    gm->getSquidGen().left_ads_buff_cool_time = 61.0f;
    um->refreshBoostBtn();
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(textAt("floating_panel/right_bottom/boost/Text"), "1:01");

    gm->getSquidGen().left_ads_buff_cool_time = 1.0f;
    // Just over a second, enough for one tick of the loop. The time left must land on exactly
    // zero, and the button must wake without a refresh call from the test.
    host->advance(1.05f);  // the game's once-a-second loop counts it out
    EXPECT_FLOAT_EQ(gm->getSquidGen().left_ads_buff_cool_time, 0.0f);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(textAt("floating_panel/right_bottom/boost/Text"), "");
    host->frames(3);
    EXPECT_NE(button->gameObject().localRotation(), 0.0f) << "it wobbles as it wakes";
}

TEST_F(Hud, BuffBadgesShowTheirPercentAndHideAtZero) {
    // The fields hold shares, shown as percents: 0.25 reads +25% and 1.5 reads +150%, while a
    // share of zero hides its badge.
    gm->buff.exp_multi_const = 0.25f;
    gm->buff.coin_multi_const = 0.0f;
    gm->buff.speed_multi_const = 1.5f;
    gm->buff.exp_desc = "from the generation";
    um->refreshBuff();
    EXPECT_TRUE(isOpen("floating_panel/left/buff/exp"));
    EXPECT_EQ(textAt("floating_panel/left/buff/exp/value"), "+25%");
    EXPECT_FALSE(isOpen("floating_panel/left/buff/coin"));
    EXPECT_EQ(textAt("floating_panel/left/buff/speed/value"), "+150%");
    EXPECT_EQ(textAt("layer_panel/boost_info/wrapper/panel/exp/desc/Text"), "from the generation");
    // Fractions added up from several sources read as the percent they make.
    gm->buff.coin_multi_const = 0.0f;
    // Rounding the sum up to a whole percent would show 76 here, so the text has to go to the
    // nearest one.
    for (const float share : {0.3f, 0.05f, 0.05f, 0.05f, 0.3f})  // 0.75000006 in floats
        gm->buff.coin_multi_const += share;
    um->refreshBuff();
    EXPECT_EQ(textAt("floating_panel/left/buff/coin/value"), "+75%");

    // A badge opens the information panel behind it.
    ASSERT_TRUE(click("floating_panel/left/buff/exp"));
    EXPECT_TRUE(isOpen("layer_panel/boost_info"));
    ASSERT_TRUE(click("layer_panel/boost_info/close"));
    EXPECT_FALSE(isOpen("layer_panel/boost_info"));
}

// From the boost button to a running boost, and the indicator that counts it down.
TEST_F(Hud, TheBoostOfferStartsTheShortBoostAndTheIndicatorCountsIt) {
    EXPECT_FALSE(isOpen("floating_panel/right/ads"));
    ASSERT_TRUE(click("floating_panel/right_bottom/boost"));
    ASSERT_TRUE(isOpen("layer_panel/ads"));
    EXPECT_TRUE(gm->isPaused());
    // The offer lists the boost's own shares, each multiplied by 100 for its term, below a first
    // line that has no number.
    const core::Buff& boost = gm->adsBuffConst;
    EXPECT_EQ(textAt("layer_panel/ads/panel/current/desc"),
              "-" + gm->localization().translate("auto") + "\n-" +
                  formatTerm(*gm, "kg_per", boost.exp_multi_const * 100.0f) + "\n-" +
                  formatTerm(*gm, "coin_per", boost.coin_multi_const * 100.0f) + "\n-" +
                  formatTerm(*gm, "speed_per", boost.speed_multi_const * 100.0f));

    ASSERT_TRUE(click("layer_panel/ads/panel/btn/no_ads"));
    EXPECT_FALSE(isOpen("layer_panel/ads"));
    EXPECT_FALSE(gm->isPaused());
    EXPECT_TRUE(gm->isPowerUp());
    // The indicator is checked after the once-a-second loop has had time to run. Its expected text
    // is taken from the time left at that moment, so the test doesn't depend on how long the boost
    // lasts.
    host->advance(1.05f);
    EXPECT_TRUE(isOpen("floating_panel/right/ads"));
    EXPECT_EQ(textAt("floating_panel/right/ads/time"),
              core::GameManager::getPrettyTime(gm->getSquidGen().left_ads_buff_time));
    EXPECT_FALSE(object("floating_panel/right_bottom/boost").get<engine::Button>()->interactable());
}

TEST_F(Hud, TheOfferWhileABoostRunsSaysSoAndStaysClosed) {
    // Time left on the boost is what marks it as running. Asking for the offer then gives a
    // message instead of the panel, and the game isn't paused.
    gm->getSquidGen().left_ads_buff_time = 30.0f;
    um->toggleAds(true);
    EXPECT_FALSE(isOpen("layer_panel/ads"));
    EXPECT_FALSE(gm->isPaused());
    EXPECT_TRUE(isOpen("confirm_layer/msg"));
    EXPECT_EQ(textAt("confirm_layer/msg/text"), gm->localization().translate("already_msg"));
}

// Labels in whole minutes, halves to the even minute.
TEST_F(Hud, BoostLengthsAreLabelledInWholeMinutes) {
    // 90 seconds are 1.5 minutes and 150 are 2.5, and both read 2; rounding halves up would make
    // the second one 3.
    const std::vector<std::pair<float, int>> cases = {{60, 1}, {90, 2}, {150, 2}, {300, 5}};
    for (const auto& [seconds, minutes] : cases) {
        gm->noAdsBuffTime = seconds;
        gm->adsBuffTime = seconds;
        // The labels are written during init, so it runs again after each change of the lengths.
        um->init();
        EXPECT_EQ(textAt("layer_panel/ads/panel/btn/no_ads/Text"),
                  engine::format(gm->localization().translate("minute"), minutes))
            << seconds;
        EXPECT_EQ(textAt("layer_panel/ads/panel/btn/ads/Text"),
                  engine::format(gm->localization().translate("ads_min"), minutes))
            << seconds;
    }
}

// The turtle's reward box, by type: its title, picture, description and the two amounts.
// The box says what one drop holds, and each button what the player gets in all: coins
// and cucumbers with the bonus the mouth will credit them with.
TEST_F(Hud, TheRewardBoxShowsTheRewardByTypeAndEachButtonItsTotal) {
    gm->adsMulti = 2;
    gm->buff.coin_multi_const = 0.1f;  // 30 coins a drop are credited as 33
    gm->buff.exp_multi_const = 0.5f;   // 30 kg a cucumber are credited as 45
    struct Case {
        const char* type;
        std::string title;
        const char* picture;
        const char* desc;
        const char* total;
        // Bonus first, then drops: cucumbers give 30 * 1.5 * 5 = 225 and coins 30 * 1.1 * 5 = 165,
        // while genes get no bonus, 30 * 5 = 150. The ads button doubles each through adsMulti.
        int plain, more;  // in all, for 5 drops and for 10
    };
    const auto t = [&](const char* key) { return gm->localization().translate(key); };
    const std::vector<Case> cases = {
        {"cucumber", t("cucumber"), "cucumber", "cucumber_msg", "box_get_kg", 225, 450},
        {"gene", t("box_dna"), "gene", "dna_msg", "box_get_dna", 150, 300},
        {"coin", t("tab_coin"), "coin", "box_coin_msg", "box_get_coin", 165, 330}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        um->toggleBox(true, c.type, 30, 5);
        EXPECT_TRUE(isOpen("layer_panel/box"));
        EXPECT_TRUE(gm->isPaused());
        EXPECT_EQ(textAt("layer_panel/box/panel/banner/Text"), c.title);
        // All three pictures are checked each time, so one left over from the previous type would
        // be noticed.
        for (const char* picture : {"cucumber", "gene", "coin"})
            EXPECT_EQ(isOpen(std::string("layer_panel/box/panel/frame/") + picture),
                      std::string(picture) == c.picture);
        // The description keeps the bare 30 of a single drop, without bonus, unlike the totals on
        // the buttons.
        EXPECT_EQ(textAt("layer_panel/box/panel/current/desc"), engine::format(t(c.desc), 30));
        EXPECT_EQ(textAt("layer_panel/box/panel/btn/no_ads/Text"),
                  engine::format(t(c.total), std::to_string(c.plain)));
        EXPECT_EQ(textAt("layer_panel/box/panel/btn/ads/Text"),
                  engine::format(t(c.total), std::to_string(c.more)));
        // Taking the reward closes the box and ends the pause, so the next type starts from a
        // closed box and a running game.
        ASSERT_TRUE(click("layer_panel/box/panel/btn/ads"));
        EXPECT_FALSE(isOpen("layer_panel/box"));
        EXPECT_FALSE(gm->isPaused());
    }
}
