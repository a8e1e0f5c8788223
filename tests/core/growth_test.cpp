#include <gtest/gtest.h>

#include <limits>

#include "support/allocation_count.hpp"
#include "support/temp_dir.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adapters/localization.hpp"
#include "adapters/paths.hpp"
#include "adapters/preferences.hpp"
#include "core/buff.hpp"
#include "core/collaborators.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "engine/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene.hpp"
#include "engine/template.hpp"

namespace fs = std::filesystem;
using core::GameManager;

namespace {

// An interface that records what the game told it. Cut scenes end at once unless a test
// holds them.
class RecordingUi final : public engine::Component, public core::UiController {
  public:
    void init() override {}
    void hideCutScene(float, core::Done done) override { finish(done); }
    void showIntroCutScene(core::Done done) override { finish(done); }
    void showTutorial(const std::string& key, core::Done done) override {
        tutorials.push_back(key);
        finish(done);
    }
    // Without a hold, the callback runs inside this call, so whatever follows the cut scene has
    // already happened when levelUp returns. With a hold, the test must call heldCutScene itself
    // to let the game go on.
    void showLvUpCutScene(int level, core::Done done) override {
        cutSceneLevels.push_back(level);
        if (holdCutScene)
            heldCutScene = std::move(done);
        else
            finish(done);
    }
    void refreshTopExp() override { ++topExp; }
    void refreshTopGene() override { ++topGene; }
    void refreshTopLevel() override { ++topLevel; }
    void refreshTopCoin() override { ++topCoin; }
    void refreshBuff() override {}
    void refreshBoostBtn() override {}
    void refreshAdsOkBtnText(bool) override {}
    void refreshPetItems() override {}
    void refreshFishBookItems() override { ++fishBook; }
    void setMsg(const std::string&) override {}
    void soundUseCoin() override { ++useCoinSounds; }

    // Forgets what start-up told it.
    void clear() {
        // Only the records are reset; holdCutScene and a held callback stay as they are.
        tutorials.clear();
        cutSceneLevels.clear();
        topExp = topGene = topLevel = topCoin = fishBook = useCoinSounds = 0;
    }

    bool holdCutScene = false;
    core::Done heldCutScene;
    std::vector<std::string> tutorials;
    std::vector<int> cutSceneLevels;
    int topExp = 0, topGene = 0, topLevel = 0, topCoin = 0, fishBook = 0, useCoinSounds = 0;

  private:
    // An empty callback is accepted and skipped, so the game may show a cut scene with nothing to
    // follow it.
    static void finish(const core::Done& done) {
        if (done) done();
    }
};

// A squid that only counts what the game asks of it.
class CountingSquid final : public core::SquidAvatar {
  public:
    void init() override {}
    bool refresh() override {
        ++refreshes;
        return true;
    }
    // Keeps one entry per call rather than a sum, so a test can tell two calls of 1 from one call
    // of 2.
    void appendLongLegUnit(int count) override { appended.push_back(count); }
    void releaseAll() override { ++releases; }
    float getSpeed() const override { return 0.0f; }

    int refreshes = 0, releases = 0;
    std::vector<int> appended;
};

// A pet whose equipped state is a bare flag. Tests set the flag directly, which leaves the refresh
// count untouched.
class StubPet final : public core::PetCompanion {
  public:
    void init(const core::Pet&) override {}
    void equip() override { equipped = true; }
    void unEquip() override { equipped = false; }
    void refresh() override { ++refreshes; }
    bool isEquip() const override { return equipped; }

    bool equipped = false;
    int refreshes = 0;
};

// The real balance tables, a camera, backgrounds for three tiers, a recording interface
// and a counting squid, on a fresh save folder. The controller has started.
class Growth : public ::testing::Test {
  protected:
    // The order matters: the save folder is redirected before anything is created, and the squid's
    // template and component type are registered before the frame in which the manager starts. A
    // failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        saveDir = test_support::uniqueTempDir("squid-growth");
        adapters::setDataFolder(saveDir);
        auto resources = std::make_shared<engine::Resources>(fs::path(SQUID_SOURCE_DIR) / "data");
        resources->putTemplate("Test/squid",
                               {{"name", "squid"}, {"components", {{{"type", "CountingSquid"}}}}});
        scene = std::make_unique<engine::Scene>(resources);
        // The template names its component by this string, so the two must match for the squid to
        // be built.
        scene->registry().add<CountingSquid>("CountingSquid");
        scene->createObject("Main Camera").add<engine::Camera>();
        engine::GameObject& env = scene->createObject("Env");
        // The tiers are children of Env because backgroundShown looks them up by the path
        // "Env/tierN".
        for (int tier = 1; tier <= 3; ++tier)
            scene->createObject("tier" + std::to_string(tier)).setParent(&env);
        ui = &scene->createObject("layeredUI").add<RecordingUi>();
        gm = &scene->createObject("GameManager").add<GameManager>();
        // Must be set before the first frame, since the squid already exists once that frame is
        // over.
        gm->squidInGameTemplate = "Test/squid";
        scene->frame(1.0f / 60);
        ASSERT_TRUE(gm->isInit()) << gm->startupError;
        // The cast gives null if the squid was built from another type, which the next line turns
        // into a clear failure instead of a crash in a test.
        squid = dynamic_cast<CountingSquid*>(gm->getSquidInGame());
        ASSERT_NE(squid, nullptr);
        // From here the counters start at zero, which lets tests expect absolute values such as
        // topLevel == 1.
        ui->clear();
    }
    void TearDown() override {
        // The scene goes first, so its objects are destroyed while the save folder is still set
        // and present. The raw ui, gm and squid pointers dangle from here on.
        scene.reset();
        adapters::resetDataFolder();
        fs::remove_all(saveDir);
    }
    // Gives the live progress, not a copy. Writing through it sets up a state without any cut
    // scene or display refresh.
    core::SquidGeneration& progress() { return gm->getSquidGen(); }
    // Only for tiers 1 to 3, which SetUp creates: the result of find is dereferenced unchecked.
    bool backgroundShown(int tier) const {
        return scene->find("Env/tier" + std::to_string(tier))->activeSelf();
    }

    fs::path saveDir;
    std::unique_ptr<engine::Scene> scene;
    // Owned by the scene, as are the manager and the squid below.
    RecordingUi* ui = nullptr;
    GameManager* gm = nullptr;
    CountingSquid* squid = nullptr;
};

}  // namespace

TEST_F(Growth, GetExpGainsWeightAndAtMostOneLevelPerMeal) {
    // Level 1 needs 25 kg, level 2 needs 70, level 10 is the last.
    struct Case {
        const char* what;
        int level;
        float before, multi, meal;
        // What getExp returns. It is the whole multiplied meal even when the level-up then empties
        // the bar: 100 for the two-level case, where the weight ends at 0.
        float gained;
        int levelAfter;
        float expAfter;
    };
    // The 1 kg minimum applies to the meal before the bonus: 0.9 kg at +50 % would be 1.35 kg, yet
    // it gains nothing. Reaching the threshold is enough, as 24 + 1 = 25 gives level 2. Any
    // surplus is dropped, so 20 + 100 ends at level 2 with 0 kg, not at level 3.
    for (const Case& c : {
             Case{"below 1 kg", 1, 3.0f, 0.5f, 0.9f, 0.0f, 1, 3.0f},
             Case{"a plain meal", 1, 3.0f, 0.0f, 1.0f, 1.0f, 1, 4.0f},
             Case{"+50 %", 1, 0.0f, 0.5f, 1.0f, 1.5f, 1, 1.5f},
             Case{"exactly the threshold", 1, 24.0f, 0.0f, 1.0f, 1.0f, 2, 0.0f},
             Case{"enough for two levels", 1, 20.0f, 0.0f, 100.0f, 100.0f, 2, 0.0f},
             Case{"the last level", 10, 3.0f, 0.5f, 50.0f, 0.0f, 10, 3.0f},
         }) {
        // Level, weight and multiplier are all set again for each case, because the previous one
        // may have changed them.
        progress().current_level = c.level;
        progress().current_exp = c.before;
        gm->buff.exp_multi_const = c.multi;
        const int refreshes = ui->topExp;
        EXPECT_FLOAT_EQ(gm->getExp(c.meal), c.gained) << c.what;
        EXPECT_EQ(progress().current_level, c.levelAfter) << c.what;
        EXPECT_FLOAT_EQ(progress().current_exp, c.expAfter) << c.what;
        // Exactly one refresh, also when the meal causes a level-up, which refreshes the weight
        // display itself. A second refresh in getExp would fail here.
        EXPECT_EQ(ui->topExp, refreshes + 1) << c.what << ": the weight display follows";
    }
}

TEST_F(Growth, LevelUpPlaysItsCutSceneAndTheTierFollowsWhenItEnds) {
    // Level 5 is a tier-3 level: a squid of tier 1 reaching it still rises one tier only.
    progress().current_level = 4;
    // Set apart from the level on purpose, so that the table's tier for level 5 is two above the
    // current one.
    progress().current_tier = 1;
    progress().current_exp = 7.0f;
    ui->holdCutScene = true;
    const int weightShown = ui->topExp;
    gm->levelUp();
    EXPECT_EQ(progress().current_level, 5);
    EXPECT_EQ(progress().current_exp, 0.0f);
    EXPECT_EQ(ui->topExp, weightShown + 1) << "the weight bar shows the new level's empty bar";
    EXPECT_EQ(ui->cutSceneLevels, std::vector<int>{5});
    EXPECT_EQ(squid->releases, 1) << "the tentacles let go before the cut scene";
    EXPECT_EQ(progress().current_tier, 1) << "nothing grows while the cut scene plays";
    EXPECT_TRUE(squid->appended.empty());

    // Stops the test if no callback was held, since the next line calls it.
    ASSERT_TRUE(ui->heldCutScene);
    ui->heldCutScene();
    EXPECT_EQ(progress().current_tier, 2);
    // One release came before the cut scene and the second comes with the tier-up.
    EXPECT_EQ(squid->releases, 2);
    // Tier 1 legs have 8 units and tier 2 legs 10: two units, one call each.
    EXPECT_EQ(squid->appended, (std::vector<int>{1, 1}));
    EXPECT_EQ(squid->refreshes, 1);
    // Exactly one background is active after the change, that of the new tier.
    EXPECT_FALSE(backgroundShown(1));
    EXPECT_TRUE(backgroundShown(2));
    EXPECT_FALSE(backgroundShown(3));
    EXPECT_EQ(ui->topLevel, 1);
    EXPECT_EQ(ui->fishBook, 1);
}

// The cut scene is not held here, so its callback has run by the time levelUp returns, and the
// empty list shows that it raised no tier.
TEST_F(Growth, ALevelUpWithinTheTierGrowsNothingAndTheLastLevelStays) {
    progress().current_level = 1;
    gm->levelUp();
    EXPECT_EQ(progress().current_level, 2);
    EXPECT_EQ(progress().current_tier, 1);
    EXPECT_TRUE(squid->appended.empty());
    EXPECT_EQ(squid->refreshes, 0);

    progress().current_level = 10;
    // A normal level-up sets the weight to 0, so a value other than 0 shows that the call left the
    // progress alone.
    progress().current_exp = 3.0f;
    gm->levelUp();
    EXPECT_EQ(progress().current_level, 10);
    EXPECT_EQ(progress().current_exp, 3.0f);
    EXPECT_EQ(ui->cutSceneLevels, std::vector<int>{2}) << "no cut scene at the last level";
}

TEST_F(Growth, TierUpRefreshesThePetsEquippedOrNot) {
    StubPet& worn = scene->createObject("pet_dog").add<StubPet>();
    StubPet& resting = scene->createObject("pet_cat").add<StubPet>();
    worn.equipped = true;
    // The list holds plain pointers to components that the scene owns, so both pets outlive the
    // call below.
    gm->equipPetList = {{"dog", &worn}, {"cat", &resting}};
    gm->tierUp();
    EXPECT_EQ(worn.refreshes, 1);
    EXPECT_EQ(resting.refreshes, 1);
}

TEST_F(Growth, GetCoinRoundsTheMultipliedCoinsHalvesToEven) {
    struct Case {
        float multi;
        int coin, credited;
    };
    // The halves tell the rounding apart: 10 × 1.25 = 12.5 gives 12 and 3 × 1.5 = 4.5 gives 4,
    // while 1 × 1.5 = 1.5 gives 2. Rounding halves up would credit 13 and 5. A negative amount
    // credits nothing rather than taking coins away.
    for (const Case& c :
         {Case{0.25f, 10, 12}, Case{0.25f, 3, 4}, Case{0.5f, 3, 4}, Case{0.5f, 1, 2},
          Case{0.0f, 7, 7}, Case{0.25f, 0, 0}, Case{0.25f, -5, 0}}) {
        gm->buff.coin_multi_const = c.multi;
        progress().current_coin = 100;
        const int refreshes = ui->topCoin;
        gm->getCoin(c.coin, false);
        EXPECT_EQ(progress().current_coin, 100 + c.credited) << c.coin << " at " << c.multi;
        // The coin display is refreshed only when something was credited, unlike the DNA display,
        // which follows every call.
        EXPECT_EQ(ui->topCoin, refreshes + (c.credited > 0 ? 1 : 0)) << c.coin;
    }
    EXPECT_TRUE(ui->tutorials.empty());
}

TEST_F(Growth, TheFirstCollectedCoinAndDnaShowTheirTutorialsOnce) {
    gm->getCoin(5, false);
    gm->getGene(5.0f, false);
    EXPECT_TRUE(ui->tutorials.empty()) << "only drops that ask for it";
    // Two flagged drops of each kind follow, the first of them worth zero, yet each tutorial may
    // be listed only once. The preference set to 1 is what remains of it, and the fresh save
    // folder keeps it from leaking in from another test.
    gm->getCoin(0, true);
    gm->getCoin(5, true);
    gm->getGene(0.0f, true);
    gm->getGene(5.0f, true);
    EXPECT_EQ(ui->tutorials, (std::vector<std::string>{"coin", "dna"}));
    EXPECT_EQ(gm->prefs().getInt(core::kPrefTutoCoin), 1);
    EXPECT_EQ(gm->prefs().getInt(core::kPrefTutoDna), 1);
}

// A price above the balance is refused whole: 50 against 40 takes nothing, with no sound and no
// refresh. A price equal to the balance is allowed and leaves 0.
TEST_F(Growth, UseCoinSpendsOnlyWhatThereIs) {
    progress().current_coin = 40;
    gm->useCoin(50);
    EXPECT_EQ(gm->getCurrentCoin(), 40);
    EXPECT_EQ(ui->topCoin, 0);
    EXPECT_EQ(ui->useCoinSounds, 0);
    gm->useCoin(40);
    EXPECT_EQ(gm->getCurrentCoin(), 0);
    EXPECT_EQ(ui->topCoin, 1);
    EXPECT_EQ(ui->useCoinSounds, 1);
}

// Coins and eaten counts stop at the top of their range rather than wrapping negative,
// and a negative price never turns spending into a gain.
TEST_F(Growth, CoinsAndEatenCountsSaturateAndANegativePriceChangesNothing) {
    constexpr int kMost = std::numeric_limits<int>::max();
    struct Case {
        int before, gain, after;
    };
    // With no bonus, getCoin and addCoinValue must agree, so each case runs through both from the
    // same starting balance.
    gm->buff.coin_multi_const = 0.0f;
    // A gain of kMost held in a float would become 2147483648, one past the range of int, so the
    // limit has to cover the conversion as well as the sum. The case kMost - 10 plus 10 lands
    // exactly on the limit.
    for (const Case& c :
         {Case{kMost - 5, 10, kMost}, Case{kMost, 1, kMost}, Case{kMost, kMost, kMost},
          Case{kMost - 10, 10, kMost}, Case{0, kMost, kMost}}) {
        progress().current_coin = c.before;
        gm->getCoin(c.gain, false);
        EXPECT_EQ(progress().current_coin, c.after) << c.before << " + " << c.gain;
        progress().current_coin = c.before;
        gm->addCoinValue(c.gain);
        EXPECT_EQ(progress().current_coin, c.after) << c.before << " + " << c.gain;
    }
    // Here the multiplied gain, about 1.61 billion, still fits an int; it is the sum with the
    // balance that would overflow.
    gm->buff.coin_multi_const = 0.5f;
    progress().current_coin = kMost - 1;
    gm->getCoin(kMost / 2 + 10, false);
    EXPECT_EQ(progress().current_coin, kMost);

    progress().current_coin = 40;
    const int sounds = ui->useCoinSounds;
    // The smallest int is included because it has no positive counterpart: negating it, or
    // subtracting it from 40, would overflow.
    for (const int price : {-1, -100, std::numeric_limits<int>::min()}) {
        gm->useCoin(price);
        EXPECT_EQ(gm->getCurrentCoin(), 40) << price;
    }
    EXPECT_EQ(ui->useCoinSounds, sounds);

    // Starts one below the limit, so the first fish reaches it and the second must leave it there.
    gm->fishCount.add({"plankton", kMost - 1});
    gm->countEatFish("plankton");
    gm->countEatFish("plankton");
    EXPECT_EQ(gm->fishCount.find("plankton")->count, kMost);
}

TEST_F(Growth, GetGeneRoundsAndOnlyTheGainThatFillsTheBarMayPassIt) {
    // The cases are placed around the bar's length from the table, so they move with it. The check
    // below keeps target - 5 above 0 and the small gains well short of a full bar.
    const int target = gm->data().getGenerationInfo(1)->next_gene;
    ASSERT_GT(target, 10);
    struct Case {
        int before;
        float gene;
        int after;
    };
    // Halves go to even here too: 0.5 gives 0 and 1.5 gives 2. From target - 5 a gain of 10 is
    // credited in full and ends 5 past the bar, but once the bar is at or past the target nothing
    // more is added.
    for (const Case& c :
         {Case{0, 0.4f, 0}, Case{0, 0.5f, 0}, Case{0, 1.5f, 2}, Case{target - 5, 10.0f, target + 5},
          Case{target + 5, 10.0f, target + 5}, Case{target, 3.0f, target}}) {
        progress().current_gene = c.before;
        const int refreshes = ui->topGene;
        gm->getGene(c.gene, false);
        EXPECT_EQ(progress().current_gene, c.after) << c.before << " + " << c.gene;
        EXPECT_EQ(ui->topGene, refreshes + 1) << "the DNA display refreshes in every case";
    }
}

TEST(BuffComposition, ThreeTenPerCentSourcesAddUpAndEachGetsALine) {
    // The first list holds the titles for weight, coins and speed; each source then gives its name
    // and its shares in that same order.
    const core::Buff buff =
        core::composeBuff({"Weight", "Coins", "Speed"}, {{"Generation", 0.1f, 0.0f, 0.0f},
                                                         {"Pet", 0.1f, 0.0f, -0.2f},
                                                         {"Boost", 0.1f, 0.0f, 0.15f}});
    // Compared with a tolerance, since three times 0.1 is not exact in a float.
    EXPECT_FLOAT_EQ(buff.exp_multi_const, 0.3f);
    EXPECT_EQ(buff.exp_desc, "Weight\n\nGeneration +10%\nPet +10%\nBoost +10%");
    EXPECT_EQ(buff.coin_multi_const, 0.0f);
    EXPECT_EQ(buff.coin_desc, "Coins\n") << "a title alone when nothing raises it";
    // The Pet's -0.2 is left out of both the sum and the text; adding it would give -0.05.
    EXPECT_FLOAT_EQ(buff.speed_multi_const, 0.15f) << "a source below 0 takes nothing away";
    EXPECT_EQ(buff.speed_desc, "Speed\n\nBoost +15%");
}

TEST_F(Growth, RefreshBuffComposesTheGenerationTheEquippedPetsAndARunningBoost) {
    // The texts compared below are the English ones, so the language is fixed before the buff is
    // composed.
    ASSERT_TRUE(gm->localization().setCurrentLanguage("en"));
    // Generation 2: +15 % weight, +10 % coins, +5 % speed. The penguin: +10 % weight,
    // +5 % speed. The chicken (+5 % weight) was equipped once and taken off again.
    progress().current_generation = 2;
    StubPet& penguin = scene->createObject("pet_penguin").add<StubPet>();
    StubPet& chicken = scene->createObject("pet_chicken").add<StubPet>();
    penguin.equipped = true;
    gm->equipPetList = {{"chicken", &chicken}, {"penguin", &penguin}};
    // Weight, coin and speed shares, then three texts. Those texts must not reach the
    // descriptions, where the boost's line reads "Power-up".
    gm->adsBuffConst = {0.5f, 0.5f, 0.3f, "unused", "unused", "unused"};
    // Time left above 0 is what makes the boost count as running.
    progress().left_ads_buff_time = 30.0f;

    gm->refreshBuff();
    const core::Buff& boosted = gm->getBuff();
    // Weight is 0.15 + 0.10 + 0.5, coins 0.10 + 0.5, and speed 0.05 + 0.05 + 0.3. The chicken is
    // in the list but not equipped, so it adds neither a share nor a line.
    EXPECT_FLOAT_EQ(boosted.exp_multi_const, 0.75f);
    EXPECT_FLOAT_EQ(boosted.coin_multi_const, 0.6f);
    EXPECT_FLOAT_EQ(boosted.speed_multi_const, 0.4f);
    EXPECT_EQ(boosted.exp_desc, "Weight bonus\n\nGeneration +15%\nPets +10%\nPower-up +50%");
    EXPECT_EQ(boosted.coin_desc, "Coin bonus\n\nGeneration +10%\nPower-up +50%");
    EXPECT_EQ(boosted.speed_desc, "Speed bonus\n\nGeneration +5%\nPets +5%\nPower-up +30%");

    progress().left_ads_buff_time = 0.0f;
    gm->refreshBuff();
    EXPECT_FLOAT_EQ(gm->getBuff().exp_multi_const, 0.25f) << "the boost's share is gone";
    EXPECT_EQ(gm->getBuff().exp_desc, "Weight bonus\n\nGeneration +15%\nPets +10%");

    // Composed again in the room its texts have: a session that starts inside a frame (the
    // end of a breed) touches no heap.
    progress().left_ads_buff_time = 30.0f;
    // The counter is a running total for this thread, so only the difference counts, and nothing
    // that allocates may be put between this reading and the next. The texts are as long as in the
    // first composition; the shorter one in between must not have given up their storage.
    const std::uint64_t before = test_support::allocationsOnThisThread();
    gm->refreshBuff();
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(gm->getBuff().speed_desc, "Speed bonus\n\nGeneration +5%\nPets +5%\nPower-up +30%");
}
