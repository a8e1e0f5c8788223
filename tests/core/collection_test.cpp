/*
 * Exercises the fish book, pet grants, coin prices and breeding of a GameManager that runs on the
 * real balance tables but talks to a recording interface. The fixture builds a scene, runs one
 * frame so that the manager starts up, and then forgets what start-up recorded. Tests write the
 * squid's level, coins, genes or book entries directly, call a game method, and compare its
 * result, the stored state and what the recorder collected. The recorder answers cut scenes at
 * once, while a confirm dialog waits until the test calls its stored callback. Case loops that
 * change state share one game, so each pass first resets what it depends on.
 */
#include <gtest/gtest.h>

#include "support/still_squid.hpp"
#include "support/temp_dir.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adapters/localization.hpp"
#include "adapters/paths.hpp"
#include "adapters/preferences.hpp"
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

// An interface that records what the game asked of it. Dialogs wait for the test to answer
// them; the egg hatches at once unless a test holds it.
class RecordingUi final : public engine::Component, public core::UiController {
  public:
    void init() override {}
    void hideCutScene(float delay, core::Done done) override {
        // The delay is recorded but not waited for, so the game's next step runs inside this call.
        hideDelays.push_back(delay);
        if (done) done();
    }
    void showIntroCutScene(core::Done done) override {
        if (done) done();
    }
    void showTutorial(const std::string&, core::Done done) override {
        if (done) done();
    }
    void showLvUpCutScene(int, core::Done done) override {
        if (done) done();
    }
    void refreshTopExp() override {}
    void refreshTopGene() override {}
    void refreshTopLevel() override { ++topLevel; }
    void refreshTopCoin() override {}
    void refreshBuff() override {}
    void refreshBoostBtn() override {}
    void refreshAdsOkBtnText(bool) override {}
    void refreshPetItems() override { ++petItems; }
    void refreshFishBookItems() override { ++fishBook; }
    // The text arrives already translated: tests compare messages with translated(), not with the
    // bare terms.
    void setMsg(const std::string& term) override { messages.push_back(term); }
    void soundUseCoin() override { ++useCoinSounds; }

    void toggleConfirm(bool flag, const std::string& title, const std::string& desc, core::Done ok,
                       core::Done cancel) override {
        // A request to close is dropped, so it neither records a question nor replaces the
        // callbacks of one that is waiting.
        if (!flag) return;
        confirms.push_back(title + " / " + desc);
        // Only stored here, so the question has no effect until a test calls confirmOk or
        // confirmCancel. A second question replaces both callbacks.
        confirmOk = std::move(ok);
        confirmCancel = std::move(cancel);
    }
    void toggleInfo(bool flag, const std::string& title, const std::string& desc,
                    core::Done) override {
        // The callback is not kept or run, so anything the game hangs on reading the notice does
        // not happen in these tests.
        if (flag) infos.push_back(title + " / " + desc);
    }
    void toggleGenerationInfo(bool flag) override { generationInfo.push_back(flag); }
    void toggleHalloween(bool flag) override { halloween.push_back(flag); }
    void showEggCutScene(int gen, core::Done done) override {
        eggs.push_back(gen);
        // Without the hold, the callback finishes the breeding before breed() returns, which is
        // why most tests can check the new generation on the very next line. With it, the game
        // stays in the breeding state until the test calls heldEgg.
        if (holdEgg)
            heldEgg = std::move(done);
        else if (done)
            done();
    }
    void showEndingCutScene(core::Done done) override {
        ++endings;
        if (done) done();
    }

    // Forgets what it was asked so far.
    void clear() {
        messages.clear();
        confirms.clear();
        infos.clear();
        // Dropping the callbacks keeps a later case from answering a question that an earlier one
        // raised.
        confirmOk = confirmCancel = heldEgg = nullptr;
        // A test that wants to hold the egg has to set the flag after the last clear(), including
        // the one in SetUp.
        holdEgg = false;
        generationInfo.clear();
        halloween.clear();
        eggs.clear();
        hideDelays.clear();
        endings = topLevel = petItems = fishBook = useCoinSounds = 0;
    }

    // Each entry of confirms and infos is title and description joined by " / ", so one string
    // comparison checks both.
    std::vector<std::string> messages, confirms, infos;
    core::Done confirmOk, confirmCancel, heldEgg;
    bool holdEgg = false;
    std::vector<bool> generationInfo, halloween;
    std::vector<int> eggs;
    std::vector<float> hideDelays;
    int endings = 0, topLevel = 0, petItems = 0, fishBook = 0, useCoinSounds = 0;
};

// A pet that remembers whether it is worn and how often it was refreshed. That is enough to tell
// that breeding leaves the equip state alone and still asks each pet to refresh.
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

// Keeps generation changes and accepts the other events without a trace. As a component it lives
// on a scene object, so the fixture holds no more than a pointer to it.
class RecordingLog final : public engine::Component, public core::EventLogger {
  public:
    void lvUp(int, int) override {}
    // The pair is the new generation and the level the old squid had reached: breeding a level 8
    // squid of generation 1 gives {2, 8}.
    void genUp(int generation, int level) override { genUps.push_back({generation, level}); }
    void save() override {}
    std::vector<std::pair<int, int>> genUps;
};

// The real balance tables and texts, a camera, a recording interface and analytics, and a
// stand-in squid, on a fresh save folder. The controller has started.
class Collection : public ::testing::Test {
  protected:
    void SetUp() override {
        saveDir = test_support::uniqueTempDir("squid-collection");
        // Redirected before anything is created, so the manager already finds the fresh folder
        // when it starts.
        adapters::setDataFolder(saveDir);
        scene = test_support::sceneWithAStillSquid();
        // Interface and log are in the scene before the first frame, in which the manager starts
        // and may already call them.
        ui = &scene->createObject("layeredUI").add<RecordingUi>();
        analytics = &scene->createObject("LogManager").add<RecordingLog>();
        gm = &scene->createObject("GameManager").add<GameManager>();
        // Has to be set before the first frame, because that frame is when the manager initialises
        // itself.
        gm->squidInGameTemplate = "Test/squid";
        scene->frame(1.0f / 60);
        // A failed assertion here makes GoogleTest skip the test body, so no test runs on a
        // manager that did not start. The message carries the manager's own reason.
        ASSERT_TRUE(gm->isInit()) << gm->startupError;
        // Forgets the calls made during start-up, so that the counts in the tests begin at zero.
        ui->clear();
        analytics->genUps.clear();
    }
    void TearDown() override {
        // The scene goes first, so its objects are gone before the save folder is reset and
        // deleted. From here on ui, analytics and gm point to destroyed objects.
        scene.reset();
        adapters::resetDataFolder();
        fs::remove_all(saveDir);
    }
    // Returns a reference to the live record, so tests can write into it. Asking again after
    // breeding gives the values of the new generation.
    core::SquidGeneration& progress() { return gm->getSquidGen(); }
    // The toast shows each message term in the player's language.
    std::vector<std::string> translated(const std::vector<std::string>& terms) {
        std::vector<std::string> out;
        for (const std::string& term : terms) out.push_back(gm->localization().translate(term));
        return out;
    }
    std::string text(const char* term) { return gm->localization().translate(term); }
    // Keeps the order of the list, so comparing the keys also checks the order in which the game
    // returned the fish.
    std::vector<std::string> keys(const std::vector<const core::Fish*>& fishes) const {
        std::vector<std::string> out;
        for (const core::Fish* f : fishes) out.push_back(f->key);
        return out;
    }
    // Tells a locked fish from an unlocked one: without an entry the result is empty, while a fish
    // just unlocked gives level 0.
    std::optional<int> bookLevel(const std::string& key) const {
        const core::FishLevel* entry = gm->getFishLevel(key);
        return entry ? std::optional<int>(entry->level) : std::nullopt;
    }

    fs::path saveDir;
    std::unique_ptr<engine::Scene> scene;
    // The scene owns these three components. The pointers hold from SetUp until scene.reset() in
    // TearDown.
    RecordingUi* ui = nullptr;
    RecordingLog* analytics = nullptr;
    GameManager* gm = nullptr;
};

}  // namespace

TEST_F(Collection, OwnedMeansGrantedAStorePetOrTheSpecialLine) {
    // Entries go straight into the ledger, past buyPet and buyFish, so the test checks how
    // isCharged reads it and not how a grant writes it.
    gm->chargedList.add({"otter", "pet"});
    gm->chargedList.add({"s_sunfish", "fish"});
    struct Case {
        const char* key;
        bool owned;
    };
    for (const Case& c : {
             Case{"chicken", true},       // a store pet: owned from the start
             Case{"pig", true},           //
             Case{"penguin", false},      // an event pet not granted yet
             Case{"otter", true},         // an event pet granted
             Case{"special_fish", true},  // the special line
             Case{"s_sunfish", true},     // a fish granted
             Case{"s_goldfish", false},   // a special fish is not a grant by itself
             Case{"whale", false},        // nor an ordinary fish
             Case{"", false},
         })
        EXPECT_EQ(gm->isCharged(c.key), c.owned) << c.key;
    // Holds although neither of the two ledger entries added above is the special line itself.
    EXPECT_TRUE(gm->isSpecialFishUnlocked());
}

TEST_F(Collection, GrantsAddEachKeyOnceAndStoreTheLedger) {
    ASSERT_FALSE(gm->enKeyExist("charged_list")) << "a new game has no ledger to store";
    // A store pet and the special line are owned already: nothing is added.
    EXPECT_FALSE(gm->buyPet("cat"));
    EXPECT_FALSE(gm->buyFish("special_fish"));
    EXPECT_TRUE(gm->chargedList.empty());
    EXPECT_FALSE(gm->enKeyExist("charged_list"));
    // A refused grant must not ask the interface for a refresh either.
    EXPECT_EQ(ui->petItems, 0);

    EXPECT_TRUE(gm->buyPet("penguin"));
    EXPECT_FALSE(gm->buyPet("penguin"));
    EXPECT_TRUE(gm->buyFish("s_goldfish"));
    EXPECT_FALSE(gm->buyFish("s_goldfish"));
    // The ledger is keyed by name alone, so another type does not make a second penguin entry. The
    // type checked below is still "pet" from the first grant.
    EXPECT_FALSE(gm->setCharged({"penguin", "fish"})) << "a key is granted once, whatever type";
    EXPECT_FALSE(gm->setCharged({"", "fish"})) << "a reward without its key grants nothing";
    EXPECT_FALSE(gm->isCharged(""));
    // One refresh for each successful grant: the penguin refreshes the pet items and the goldfish
    // the fish book. The refused calls in between add nothing.
    EXPECT_EQ(ui->petItems, 1);
    EXPECT_EQ(ui->fishBook, 1);
    EXPECT_TRUE(gm->isCharged("penguin"));
    ASSERT_EQ(gm->chargedList.size(), 2u);
    EXPECT_EQ(gm->chargedList.find("penguin")->type, "pet");
    EXPECT_EQ(gm->chargedList.find("s_goldfish")->type, "fish");
    // Stored at once in the save's in-memory copy, in grant order.
    EXPECT_EQ(gm->enLoadString("charged_list"), core::toJson(gm->chargedList));
    // A later grant has to rewrite the stored text as well, or it would still hold two entries
    // where the ledger has three.
    EXPECT_TRUE(gm->setCharged({"otter", "pet"}));
    EXPECT_EQ(gm->enLoadString("charged_list"), core::toJson(gm->chargedList));
}

// Shrimp (level 1) is free, crab (level 2) costs 100, the special goldfish (level 2) 300.
TEST_F(Collection, UnlockingTakesTheLevelAndThePriceOrSaysWhyNot) {
    struct Case {
        const char* what;
        const char* key;
        bool lockFirst;
        int level, coins;
        bool unlocked;
        std::vector<std::string> messages;
        int coinsAfter;
    };
    // Level and coins are separate conditions: crab at level 1 fails with level_msg even with 500
    // coins, and at level 2 with 99 coins it fails with lack_coin_msg. An unknown key is refused
    // without a message and costs nothing.
    for (const Case& c : {
             Case{"already unlocked", "shrimp", false, 1, 500, false, {"already_unlock_msg"}, 500},
             Case{"level too low", "crab", false, 1, 500, false, {"level_msg"}, 500},
             Case{"too few coins", "crab", false, 2, 99, false, {"lack_coin_msg"}, 99},
             Case{"exactly enough", "crab", false, 2, 100, true, {}, 0},
             Case{"a higher level", "crab", false, 5, 250, true, {}, 150},
             Case{"free, with no coins", "shrimp", true, 1, 0, true, {}, 0},
             Case{"the special line", "s_goldfish", false, 2, 300, true, {}, 0},
             Case{"no such fish", "kraken", false, 10, 500, false, {}, 500},
         }) {
        // An earlier pass may have unlocked the two paid fish, so both are locked again each time.
        // Shrimp keeps its entry unless lockFirst removes it.
        gm->fishLevel.erase("crab");
        gm->fishLevel.erase("s_goldfish");
        if (c.lockFirst) gm->fishLevel.erase(c.key);
        progress().current_level = c.level;
        progress().current_coin = c.coins;
        // Taken after the set-up and before the purchase, so a refusal is compared with exactly
        // the state it found.
        const std::optional<int> before = bookLevel(c.key);
        ui->clear();
        EXPECT_EQ(gm->unlockFish(c.key), c.unlocked) << c.what;
        EXPECT_EQ(ui->messages, translated(c.messages)) << c.what;
        EXPECT_EQ(progress().current_coin, c.coinsAfter) << c.what;
        // A new entry starts at level 0. After a refusal the book is unchanged, so shrimp keeps
        // its entry and crab still has none.
        EXPECT_EQ(bookLevel(c.key), c.unlocked ? std::optional<int>(0) : before) << c.what;
        EXPECT_EQ(ui->fishBook, c.unlocked ? 1 : 0) << c.what;
        // The sound belongs to a payment, not to an unlock: the free shrimp refreshes the book but
        // plays nothing.
        EXPECT_EQ(ui->useCoinSounds, c.coinsAfter < c.coins ? 1 : 0) << c.what;
    }
}

// Shrimp's five level-ups cost 15, 25, 45, 75 and 130.
TEST_F(Collection, LevellingAFishPaysEachPriceInTurnUpToTheEndOfItsList) {
    struct Case {
        const char* what;
        const char* key;
        std::optional<int> levelBefore;  // nothing: locked
        int coins;
        bool levelled;
        std::vector<std::string> messages;
        int coinsAfter;
    };
    // The current level picks the price: at level 0 shrimp pays the first, 15, and at level 4 the
    // fifth, 130, which leaves 70 of 200. At level 5 the list is used up, so the call fails
    // without a message and takes no coins.
    for (const Case& c : {
             Case{"locked", "crab", std::nullopt, 500, false, {}, 500},
             Case{"the first price", "shrimp", 0, 15, true, {}, 0},
             Case{"one coin short", "shrimp", 0, 14, false, {"lack_coin_msg"}, 14},
             Case{"the last price", "shrimp", 4, 200, true, {}, 70},
             Case{"at the end of the list", "shrimp", 5, 500, false, {}, 500},
             Case{"beyond it (an edited save)", "shrimp", 9, 500, false, {}, 500},
             Case{"a fish without prices", "whale", 0, 500, false, {}, 500},
         }) {
        // Erasing first gives the case its own starting point. If no level is added afterwards,
        // the fish counts as locked.
        gm->fishLevel.erase(c.key);
        if (c.levelBefore) gm->fishLevel.add({c.key, *c.levelBefore});
        progress().current_coin = c.coins;
        ui->clear();
        EXPECT_EQ(gm->levelUpFish(c.key), c.levelled) << c.what;
        EXPECT_EQ(ui->messages, translated(c.messages)) << c.what;
        EXPECT_EQ(progress().current_coin, c.coinsAfter) << c.what;
        // Only a successful call raises the level, by one. A refused one creates no entry for the
        // locked crab and does not pull the edited level 9 back into range.
        const std::optional<int> after =
            c.levelBefore && c.levelled ? std::optional<int>(*c.levelBefore + 1) : c.levelBefore;
        EXPECT_EQ(bookLevel(c.key), after) << c.what;
    }

    // Shrimp still stands at level 9 from the loop, so this entry has to replace that one for the
    // count below to reach five.
    gm->fishLevel.add({"shrimp", 0});
    progress().current_coin = 1000;
    int levels = 0;
    while (gm->levelUpFish("shrimp")) ++levels;
    // The loop stops because the price list ends, not for lack of money: the five prices add up to
    // 290 and leave 710 coins.
    EXPECT_EQ(levels, 5);
    EXPECT_EQ(progress().current_coin, 1000 - (15 + 25 + 45 + 75 + 130));
}

TEST_F(Collection, TheBookListsEveryFishButTheEventOnesAndTheLevelUpPanelTheNewOnes) {
    // With false the call returns the whole book. With true it returns the fish of the squid's
    // present level that are still locked.
    const std::vector<const core::Fish*> book = gm->getAllFishInfo(false);
    // The single row left out of the table's count is the pumpkin.
    ASSERT_EQ(book.size(), gm->data().fishInfoList().size() - 1);
    for (const core::Fish* fish : book) EXPECT_NE(fish->key, "pumpkin");
    EXPECT_EQ(book.front()->key, "plankton");
    EXPECT_EQ(book.back()->key, "whale");

    progress().current_level = 2;
    // Sardine, a level 1 fish that is still locked, is absent here: the panel matches the level
    // exactly and does not collect what was skipped earlier.
    EXPECT_EQ(keys(gm->getAllFishInfo(true)),
              (std::vector<std::string>{"clownfish", "crab", "mackerel", "s_goldfish"}));
    // An entry at level 0 is enough to take crab off the panel.
    gm->fishLevel.add({"crab", 0});
    EXPECT_EQ(keys(gm->getAllFishInfo(true)),
              (std::vector<std::string>{"clownfish", "mackerel", "s_goldfish"}));
    progress().current_level = 1;
    EXPECT_EQ(keys(gm->getAllFishInfo(true)), std::vector<std::string>{"sardine"})
        << "the free fish are unlocked at the start and the pumpkin is an event fish";
}

TEST_F(Collection, EatingCountsEachFishAndRefreshesTheBook) {
    // A fish that was not eaten yet has no record at all, rather than one with a count of 0, so
    // callers must expect null.
    EXPECT_EQ(gm->getFishCountInfo("sardine"), nullptr);
    gm->countEatFish("sardine");
    gm->countEatFish("shrimp");
    gm->countEatFish("sardine");
    ASSERT_NE(gm->getFishCountInfo("sardine"), nullptr);
    EXPECT_EQ(gm->getFishCountInfo("sardine")->count, 2);
    EXPECT_EQ(gm->getFishCountInfo("shrimp")->count, 1);
    // Three meals give three refreshes, although they are of two kinds of fish.
    EXPECT_EQ(ui->fishBook, 3);
    EXPECT_EQ(ui->endings, 0);
    EXPECT_TRUE(ui->halloween.empty());
}

TEST_F(Collection, TheFirstPumpkinOpensTheEventNoticeUntilItWasSeen) {
    gm->countEatFish("pumpkin");
    EXPECT_EQ(ui->halloween, std::vector<bool>{true});
    gm->prefs().setInt(core::kPrefEventHalloweenInfo, 1);  // the notice marks itself seen
    // With the preference set, the second pumpkin opens no further notice but is still counted.
    gm->countEatFish("pumpkin");
    EXPECT_EQ(ui->halloween, std::vector<bool>{true});
    EXPECT_EQ(gm->getFishCountInfo("pumpkin")->count, 2);
}

TEST_F(Collection, TheWhaleEndsTheGameOncePerSquidAndAgainAfterBreeding) {
    const std::string complete = text("game_complete") + " / " + text("game_complete_msg");
    ASSERT_NE(complete, "game_complete / game_complete_msg") << "the texts are translated";
    gm->countEatFish("whale");
    EXPECT_EQ(ui->endings, 1);
    EXPECT_EQ(ui->infos, std::vector<std::string>{complete}) << "after the ending closes";
    // This flag is what limits the ending to once per squid: the second whale finds it set, and
    // breeding clears it, so the third whale ends the game again.
    EXPECT_TRUE(progress().is_ending);
    gm->countEatFish("whale");
    EXPECT_EQ(ui->endings, 1);
    EXPECT_EQ(ui->infos.size(), 1u);

    // Forced, so that the squid's genes play no part in this test.
    ASSERT_TRUE(gm->breed(true));
    EXPECT_FALSE(progress().is_ending);
    gm->countEatFish("whale");
    EXPECT_EQ(ui->endings, 2);
    EXPECT_EQ(ui->infos.size(), 2u);
    EXPECT_EQ(gm->getFishCountInfo("whale")->count, 3) << "the book counts every whale";
}

// Dearest ordinary unlocks: level 1 sardine 15, level 2 mackerel 150 (the special goldfish's
// 300 does not count), level 3 jellyfish 360, level 4 lionfish 900, level 5 barracuda 2200,
// level 10 whale 1000000.
TEST_F(Collection, TheTurtlesCoinsAreHalfTheDearestUnlockWithinReach) {
    // Set explicitly, because the expected prices from level 5 on depend on it.
    gm->adsCoinProbPerUnlockLv = 50.0f;
    struct Case {
        int generation, level, divide, price;
    };
    // Generation 1, level 2, divide 6: the dearest ordinary unlock costs 150, half of it is 75,
    // and 75 / 6 = 12.5 becomes 12. Generation 4 at level 2 looks at level 4 instead: 900 / 2 / 5
    // = 90. A divide of 0 must not reach the division.
    for (const Case& c : {
             Case{1, 1, 5, 2},                      // 1.5: halves to even
             Case{1, 2, 5, 15}, Case{1, 2, 6, 12},  // 12.5: halves to even
             Case{1, 2, 20, 4},                     // 3.75
             Case{1, 3, 5, 36}, Case{4, 2, 5, 90},  // the generation counts when it is higher
             Case{1, 5, 5, 110},     // from level 5 on scaled to 50 %: 1100 x 0.5 / 5
             Case{1, 10, 5, 50000},  // 500000 x 0.5 / 5
             Case{1, 2, 0, 75},      // nothing to split by: the whole half price
         }) {
        progress().current_generation = c.generation;
        progress().current_level = c.level;
        EXPECT_EQ(gm->getLevelFishUnlockPrice(c.divide), c.price)
            << "generation " << c.generation << ", level " << c.level << ", divide " << c.divide;
    }
    // Half the percentage gives half the coins: 2200 / 2 x 0.25 / 5 = 55, against 110 at 50 %.
    gm->adsCoinProbPerUnlockLv = 25.0f;
    progress().current_generation = 1;
    progress().current_level = 5;
    EXPECT_EQ(gm->getLevelFishUnlockPrice(5), 55);
}

TEST_F(Collection, ThePumpkinsLootIsTheBiggestCoinOfTheOrdinaryUnlockedFish) {
    // With an empty book there is nothing to take a maximum of, and the answer is 0.
    gm->fishLevel.clear();
    EXPECT_EQ(gm->getMaxFishLootCoin(), 0);
    gm->fishLevel.add({"s_sunfish", 0});  // 600, but of the special line
    EXPECT_EQ(gm->getMaxFishLootCoin(), 0);
    gm->fishLevel.add({"plankton", 3});
    // The sunfish is still in the book with its 600 and still does not count, so plankton's 2 is
    // the maximum.
    EXPECT_EQ(gm->getMaxFishLootCoin(), 2);
    // Crab is unlocked the regular way here, so its level and price have to be met first. The
    // result then rises at once, since the book is consulted again on each call.
    progress().current_level = 2;
    progress().current_coin = 100;
    ASSERT_TRUE(gm->unlockFish("crab"));
    EXPECT_EQ(gm->getMaxFishLootCoin(), 6);
}

// ---- Breeding ----

// Generation 1 needs 65 DNA; 3 and 5 grow a mutant leg; 10 is the last.
TEST_F(Collection, BreedingNeedsAFullGeneBarUnlessForcedAndNeverLeavesTheLastGeneration) {
    struct Case {
        int generation, gene;
        bool forced, started;
    };
    // Read from the table, so that the case below stays exactly one gene short of what generation
    // 2 needs.
    const int second = gm->getGenerationInfo(2)->next_gene;
    // Forcing skips the gene check but not the one for the last generation: generation 10 refuses
    // even when forced and with 100000 genes.
    for (const Case& c : {
             Case{1, 64, false, false},
             Case{1, 65, false, true},
             Case{1, 500, false, true},
             Case{1, 0, true, true},
             Case{2, second - 1, false, false},
             Case{10, 0, false, false},
             Case{10, 100000, true, false},
         }) {
        // A successful pass leaves the next generation behind, so each case begins with a new
        // record.
        progress() = core::SquidGeneration{};
        progress().current_generation = c.generation;
        progress().current_gene = c.gene;
        ui->clear();
        EXPECT_EQ(gm->breed(c.forced), c.started)
            << "generation " << c.generation << ", gene " << c.gene << ", forced " << c.forced;
        EXPECT_EQ(progress().current_generation, c.started ? c.generation + 1 : c.generation);
        // The egg scene is given the generation to come, and a refused breeding does not show it.
        EXPECT_EQ(ui->eggs, c.started ? std::vector<int>{c.generation + 1} : std::vector<int>{});
    }
}

TEST_F(Collection, TheNewGenerationKeepsCoinsPetsMutantLegsAndTheBoostAndStartsOverElsewhere) {
    struct Case {
        int generation, mutantLegs, mutantLegsAfter;
    };
    // The generation being born decides about the leg: 2 to 3 and 4 to 5 add one to those the old
    // squid had, while 1 to 2 and 3 to 4 hand the number on unchanged.
    for (const Case& c : {Case{1, 0, 0}, Case{2, 0, 1}, Case{4, 1, 2}, Case{3, 1, 1}}) {
        // Filled with the values of a well-grown squid, so that a field carried over by mistake
        // shows in the comparison.
        core::SquidGeneration old;
        old.is_ending = true;
        old.current_generation = c.generation;
        old.current_level = 8;
        old.current_exp = 12.5f;
        old.current_tier = 4;
        old.current_gene = 3000;
        old.current_mutant_long_leg = c.mutantLegs;
        old.equip_pet_list = {"dog", "otter"};
        old.last_x = 40.0f;
        old.last_y = -6.0f;
        old.is_ads_buff = true;
        old.left_ads_buff_time = 42.0f;
        old.left_ads_buff_cool_time = 300.0f;
        old.current_coin = 1234;
        progress() = old;

        core::SquidGeneration expected;  // a new squid's defaults ...
        expected.current_generation = c.generation + 1;
        // ... with what the lineage keeps.
        expected.current_coin = 1234;
        expected.equip_pet_list = {"dog", "otter"};
        expected.current_mutant_long_leg = c.mutantLegsAfter;
        expected.is_ads_buff = true;
        expected.left_ads_buff_time = 42.0f;
        expected.left_ads_buff_cool_time = 300.0f;

        // The passes share one log. Without this the second pass would find two events where it
        // expects one.
        analytics->genUps.clear();
        ASSERT_TRUE(gm->breed(true));
        // The stand-in squid stays where the scene made it, so the record's position is
        // the saved one; compare the rest.
        core::SquidGeneration now = progress();
        now.last_x = expected.last_x;
        now.last_y = expected.last_y;
        // Comparing the written form covers the fields that toJson writes in one check, so a field
        // added there takes part without a change here.
        EXPECT_EQ(now.toJson(), expected.toJson()) << "from generation " << c.generation;
        // The level in the event is the old squid's 8, so it has to be taken before the record is
        // replaced.
        EXPECT_EQ(analytics->genUps, (std::vector<std::pair<int, int>>{{c.generation + 1, 8}}));
    }
}

TEST_F(Collection, TheOldSquidSwimsOnWhileTheEggHatchesThenANewOneTakesOver) {
    // 90 genes are more than the 65 that generation 1 needs, so the unforced breed below can
    // start.
    progress().current_gene = 90;
    progress().current_level = 4;
    // After the egg has hatched, this pointer is used for comparison only and no longer
    // dereferenced, because the old squid is being removed.
    core::SquidAvatar* old = gm->getSquidInGame();
    ASSERT_NE(old, nullptr);
    // Splits breeding in two: breed() returns while the egg waits, and the rest runs when the test
    // calls heldEgg.
    ui->holdEgg = true;
    ASSERT_TRUE(gm->breed(false));
    EXPECT_TRUE(gm->isBreeding());
    EXPECT_EQ(ui->eggs, std::vector<int>{2});
    EXPECT_EQ(progress().current_generation, 1) << "nothing changes before the egg hatches";
    EXPECT_EQ(gm->getSquidInGame(), old);
    EXPECT_TRUE(old->gameObject().activeSelf());
    // Forcing does not get past an egg that is still waiting, and no second egg scene is shown.
    EXPECT_FALSE(gm->breed(true)) << "one egg at a time";
    EXPECT_EQ(ui->eggs.size(), 1u);

    ASSERT_TRUE(ui->heldEgg);
    ui->heldEgg();
    EXPECT_FALSE(gm->isBreeding());
    EXPECT_EQ(progress().current_generation, 2);
    EXPECT_EQ(progress().current_level, 1);
    ASSERT_NE(gm->getSquidInGame(), nullptr);
    EXPECT_NE(gm->getSquidInGame(), old);
    EXPECT_TRUE(gm->getSquidInGame()->gameObject().activeSelf());
    // Play starts again at once, with no event or attendance check.
    EXPECT_EQ(ui->hideDelays, std::vector<float>{0.0f});
    EXPECT_EQ(ui->topLevel, 1);
    // Saved at once: the in-memory copy holds the new generation.
    const auto stored = core::SquidGeneration::fromJson(*gm->enLoadString("squid_generation"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->current_generation, 2);
    // Lets the scene finish removing the old squid, which a lookup by name could otherwise still
    // find.
    scene->frame(1.0f / 60);
    EXPECT_EQ(scene->find("squid"), &gm->getSquidInGame()->gameObject()) << "the old squid is gone";
}

// The pets stay as they are, equipped or not, and fit themselves to the small new squid.
TEST_F(Collection, ThePetsStayAndFitTheHatchling) {
    StubPet& worn = scene->createObject("pet_dog").add<StubPet>();
    StubPet& resting = scene->createObject("pet_cat").add<StubPet>();
    worn.equipped = true;
    // The list holds plain pointers to components that the scene owns. It is filled by hand, so no
    // equip code runs before the breeding.
    gm->equipPetList = {{"dog", &worn}, {"cat", &resting}};
    progress().current_tier = 4;
    ASSERT_TRUE(gm->breed(true));
    EXPECT_EQ(progress().current_tier, 1);
    EXPECT_TRUE(worn.equipped);
    EXPECT_FALSE(resting.equipped);
    // The squid shrinks from tier 4 to tier 1, so each pet has to refresh once, the resting one
    // included.
    EXPECT_EQ(worn.refreshes, 1);
    EXPECT_EQ(resting.refreshes, 1);
    EXPECT_EQ(gm->equipPetList.size(), 2u);
}

TEST_F(Collection, TheBreedQuestionBreedsOnlyWhenConfirmedAndTheDebugFlagSkipsTheGeneBar) {
    const std::string question = text("btn_breed") + " / " + text("breeding_msg");
    struct Case {
        const char* what;
        bool forced, confirm;
        int gene;
        int generationAfter;
    };
    // Saying yes does not replace the gene check: with 10 of the 65 genes needed, the confirmed
    // question still leaves generation 1. Only the forced variant breeds without them.
    for (const Case& c : {
             Case{"confirmed with a full bar", false, true, 90, 2},
             Case{"cancelled", false, false, 90, 1},
             Case{"confirmed without the DNA", false, true, 10, 1},
             Case{"debug, confirmed without the DNA", true, true, 0, 2},
             Case{"debug, cancelled", true, false, 0, 1},
         }) {
        progress() = core::SquidGeneration{};
        progress().current_gene = c.gene;
        ui->clear();
        gm->confirmBreed(c.forced);
        EXPECT_EQ(ui->confirms, std::vector<std::string>{question}) << c.what;
        EXPECT_EQ(progress().current_generation, 1) << c.what << ": not before the answer";
        if (c.confirm) {
            ASSERT_TRUE(ui->confirmOk) << c.what;
            ui->confirmOk();
            // Confirming closes the generation panel even when the breeding is then refused for
            // lack of genes.
            EXPECT_EQ(ui->generationInfo, std::vector<bool>{false}) << c.what;
        } else if (ui->confirmCancel) {
            // The game may leave the cancel callback empty, and an empty one is not called.
            ui->confirmCancel();
        }
        EXPECT_EQ(progress().current_generation, c.generationAfter) << c.what;
    }
}

// Without an interface nobody can answer the question, so nothing breeds; the egg and the
// ending, which only tell, are over at once.
TEST(CollectionWithoutInterface, AConfirmRunsNothingAndCutScenesEndAtOnce) {
    // That an object of this type can be created at all shows that the role has no method left
    // without a default.
    struct Silent final : core::UiController {
    } ui;  // nothing but the role's own defaults
    int ran = 0;
    const core::Done count = [&ran] { ++ran; };
    // Both answers get the same counter, so running either ok or cancel would show.
    ui.toggleConfirm(true, "title", "desc", count, count);
    EXPECT_EQ(ran, 0);
    ui.showEggCutScene(2, count);
    ui.showEndingCutScene(count);
    ui.toggleInfo(true, "title", "desc", count);
    // Egg, ending and opened notice have each run the callback once, which makes 3.
    EXPECT_EQ(ran, 3);
    ui.toggleInfo(false, "title", "desc", count);
    EXPECT_EQ(ran, 3) << "closing is not reading";
}
