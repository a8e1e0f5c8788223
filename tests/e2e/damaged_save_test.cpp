/*
 * Writes save files whose entries are damaged in different ways, plays the real game headless on
 * each, and checks what the game read and what it left on disk. Each case brings raw entry text, a
 * check on the running GameManager and the keys to be found kept aside, and one parameterised body
 * runs them all. The body reads the file before the game starts and again after the host is gone,
 * so that stored values can be compared across the run. A second start and quit then shows that
 * the number of entries stays put.
 */
#include <gtest/gtest.h>

#include "support/headless_options.hpp"

#include "support/temp_dir.hpp"

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "adapters/save_store.hpp"
#include "app/game_host.hpp"
#include "avatar/squid_in_game.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "engine/game_object.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"

namespace fs = std::filesystem;
using core::GameManager;

namespace {

// A stored entry as the save document writes it.
std::string text(const std::string& key, const std::string& value) {
    // The value goes through dump(), so quotes inside it are escaped and even cut-off JSON stays a
    // valid string; the key is pasted as it is and must need no escaping. The result is a bare
    // member without outer braces, so that several can be joined with commas.
    return "\"" + key + "\":" + nlohmann::json{{"type", "string"}, {"value", value}}.dump();
}

// ProgressStoredAsAnObject pastes this in without text(), so it has to be valid JSON by itself.
const std::string kLevelFour =
    R"({"current_generation":3,"current_level":4,"current_tier":2,"current_coin":1422})";
// The order matters: FishLevelsCutShort cuts inside the sardine row and expects the two rows
// before it to survive.
const std::string kBook =
    R"({"fish_level_list":[{"key":"plankton","level":8},{"key":"shrimp","level":5},)"
    R"({"key":"sardine","level":3},{"key":"clownfish","level":2},{"key":"tuna","level":1}]})";

struct DamageCase {
    const char* name;
    std::string entries;  // the members of the document's "entries"
    // Runs after the 20 s of play, while the host is still alive. Amounts that play can raise are
    // therefore compared with "at least".
    std::function<void(GameManager&)> check;
    std::vector<std::string> keptAside;  // keys whose stored value must survive the next save
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages, where it would otherwise dump the struct's bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// Plays 20 s on a save that was damaged behind its envelope, quits, and checks that the
// game read what it could and kept the rest under names no later save writes.
class DamagedSave : public ::testing::TestWithParam<DamageCase> {
  protected:
    void SetUp() override { saveDir = test_support::uniqueTempDir("squid-damaged"); }
    // The host goes before its folder. When the body ran to its end the pointer is already empty
    // and reset() does nothing.
    void TearDown() override {
        host.reset();
        fs::remove_all(saveDir);
    }
    fs::path saveFile() const { return saveDir / "encSaveData.es3"; }

    // Callers must reset the old host first: make_unique builds the new one before the assignment
    // destroys the one still held. The start is checked with EXPECT because ASSERT needs a
    // function returning void, so callers assert isInit() themselves.
    GameManager& start() {
        app::HostOptions o = test_support::headlessOptions(saveDir);
        host = std::make_unique<app::GameHost>(o);
        EXPECT_TRUE(host->start()) << host->error();
        host->frames(1);
        return *GameManager::getGm();
    }

    fs::path saveDir;
    std::unique_ptr<app::GameHost> host;
};

TEST_P(DamagedSave, PlaysReadsWhatItCanAndKeepsTheRestAside) {
    const DamageCase& c = GetParam();
    // The envelope is well formed and the closing braces end "entries" and the document, which
    // confines the damage to the entries.
    const std::string document =
        R"({"format":"squid-save","version":1,"entries":{)" + c.entries + "}}";
    ASSERT_TRUE(adapters::writeSaveFile(saveFile(), document, adapters::kDefaultSavePassword));
    // Read now because the game will write to this same file; these entries are the reference for
    // the comparison after the run.
    adapters::SaveStore before({saveFile()});
    ASSERT_EQ(before.open(), adapters::SaveStore::OpenResult::loaded);

    GameManager& gm = start();
    ASSERT_TRUE(gm.isInit()) << gm.startupError;
    host->advance(20.0f);
    ASSERT_FALSE(host->quitRequested()) << host->error();
    // A failed ASSERT inside the check leaves only that lambda, and the body below still runs.
    c.check(gm);

    // Every tier the squid is at has its body, and every tentacle it should have is there.
    auto* squid = dynamic_cast<avatar::SquidInGame*>(gm.getSquidInGame());
    ASSERT_NE(squid, nullptr);
    // Two tentacles plus one per mutant leg: a squid with 4 mutant legs must have 6.
    EXPECT_EQ(squid->getTentacleList().size(),
              2u + static_cast<std::size_t>(gm.getSquidGen().current_mutant_long_leg));
    // This is what the two position cases rely on, as their own checks are empty. 1e39 is past the
    // largest float, about 3.4e38, and would turn infinite, while 3e38 still fits.
    const engine::Vec2 at = squid->gameObject().position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    // A std::function rather than auto, because the lambda has to call itself by name.
    std::function<void(const engine::GameObject&)> everySprite = [&](const engine::GameObject& o) {
        // An inactive object ends the walk for its whole subtree, so hidden parts may lack a
        // sprite.
        if (!o.activeSelf()) return;
        for (auto* renderer : o.getAll<engine::SpriteRenderer>())
            EXPECT_NE(renderer->sprite(), nullptr) << o.name();
        for (const auto& child : o.children()) everySprite(*child);
    };
    everySprite(squid->gameObject());

    host->quit();
    host->frames(1);
    // The host is destroyed before the file is opened again, so the store reads what the finished
    // run left behind.
    host.reset();
    adapters::SaveStore after({saveFile()});
    ASSERT_EQ(after.open(), adapters::SaveStore::OpenResult::loaded);
    for (const std::string& key : c.keptAside) {
        // Guards the find() dereferenced below: a key misspelt in the case fails here rather than
        // reading past the end.
        ASSERT_TRUE(before.entries().contains(key)) << key;
        // For example, "fish_level" must turn up as "fish_level_damaged" with its stored value
        // unchanged.
        const auto kept = after.entries().find(key + "_damaged");
        ASSERT_NE(kept, after.entries().end()) << key << " was not kept aside";
        EXPECT_EQ(kept->second, before.entries().find(key)->second) << key;
    }
    // Read again, the game's own save is clean: nothing more is kept aside.
    GameManager& again = start();
    ASSERT_TRUE(again.isInit());
    host->quit();
    host->frames(1);
    host.reset();
    adapters::SaveStore third({saveFile()});
    third.open();
    // Another value kept aside would add an entry and make the counts differ.
    EXPECT_EQ(third.entries().size(), after.entries().size());
}

// Adapts a check on the squid's progress to the signature DamageCase wants. The progress is
// fetched when the check runs, so it is the state after play.
const auto progress = [](auto check) {
    return std::function<void(GameManager&)>([check](GameManager& gm) { check(gm.getSquidGen()); });
};

// The lambda at the end makes each case's name part of its test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSave,
    ::testing::Values(
        DamageCase{"FishLevelsCutShort",
                   text("fish_level", kBook.substr(0, kBook.find("{\"key\":\"sardine\"") + 20)),
                   [](GameManager& gm) {
                       // The needle is 16 characters long and the cut falls 20 after its start, so
                       // the text ends in {"key":"sardine","le. Plankton and shrimp stand complete
                       // before that.
                       ASSERT_NE(gm.fishLevel.find("plankton"), nullptr);
                       EXPECT_EQ(gm.fishLevel.find("plankton")->level, 8);
                       ASSERT_NE(gm.fishLevel.find("shrimp"), nullptr);
                       EXPECT_EQ(gm.fishLevel.find("shrimp")->level, 5);
                   },
                   {"fish_level"}},
        // The sea keeps a fish more per level, and the book shows the next level: a level
        // at the int's end would overflow there and fill the sea for ever.
        DamageCase{
            "FishLevelsPastTheBook",
            text("fish_level", R"({"fish_level_list":[{"key":"plankton","level":2147483647},)"
                               R"({"key":"shrimp","level":6},{"key":"tuna","level":1}]})"),
            [](GameManager& gm) {
                ASSERT_NE(gm.fishLevel.find("plankton"), nullptr);
                // Each fish is limited by its own price count: 2147483647 comes down to 8 and 6 to
                // 5, while tuna's 1 is within range and stays.
                EXPECT_EQ(gm.fishLevel.find("plankton")->level, 8) << "its 8 prices";
                EXPECT_EQ(gm.fishLevel.find("shrimp")->level, 5) << "its 5 prices";
                EXPECT_EQ(gm.fishLevel.find("tuna")->level, 1);
            },
            {"fish_level"}},
        DamageCase{"CountsAndLedgerCutShort",
                   text("fish_count", R"({"fish_count_list":[{"key":"shrimp","count":40},{"ke)") +
                       "," +
                       text("charged_list", R"({"charged_list":[{"key":"cat","type":"pet"},)"),
                   [](GameManager& gm) {
                       // The shrimp row is whole and the next one breaks off in its key. The count
                       // may have grown past 40 while the squid was eating.
                       ASSERT_NE(gm.fishCount.find("shrimp"), nullptr);
                       EXPECT_GE(gm.fishCount.find("shrimp")->count, 40);
                       EXPECT_TRUE(gm.chargedList.contains("cat"));
                   },
                   {"fish_count", "charged_list"}},
        DamageCase{"ProgressStoredAsAnInt",
                   R"("squid_generation":{"type":"int","value":7})",
                   progress([](const core::SquidGeneration& g) { EXPECT_EQ(g.current_level, 1); }),
                   {"squid_generation"}},
        DamageCase{"ProgressStoredAsAnObject",
                   R"("squid_generation":{"type":"string","value":)" + kLevelFour + "}",
                   progress([](const core::SquidGeneration& g) {
                       // The progress is a JSON object where a string is expected, yet it is read
                       // in full, so no key is listed as kept aside.
                       EXPECT_EQ(g.current_level, 4);
                       EXPECT_GE(g.current_coin, 1422);
                   }),
                   {}},
        DamageCase{"CoinsAsText",
                   text("squid_generation", R"({"current_level":4,"current_coin":"1422"})"),
                   progress([](const core::SquidGeneration& g) {
                       // The quoted "1422" still counts as 1422 coins, but the entry is kept aside
                       // all the same.
                       EXPECT_EQ(g.current_level, 4);
                       EXPECT_GE(g.current_coin, 1422);
                   }),
                   {"squid_generation"}},
        DamageCase{
            "CoinsWithAFraction",
            text("squid_generation", R"({"current_level":4,"current_coin":1422.5})"),
            progress([](const core::SquidGeneration& g) { EXPECT_GE(g.current_coin, 1422); }),
            {"squid_generation"}},
        DamageCase{"CoinsBeyondAnInt",
                   text("squid_generation", R"({"current_coin":1e12})"),
                   progress([](const core::SquidGeneration& g) {
                       // 1e12 is held at 2147483647. Equality after 20 s of play would also fail
                       // if a coin gained on top had wrapped the int.
                       EXPECT_EQ(g.current_coin, std::numeric_limits<int>::max());
                   }),
                   {"squid_generation"}},
        DamageCase{"AHundredThousandMutantLegs",
                   text("squid_generation",
                        R"({"current_generation":9,"current_mutant_long_leg":100000})"),
                   progress([](const core::SquidGeneration& g) {
                       // With the tentacle count in the test body, this means at most 6 tentacles
                       // instead of 100002.
                       EXPECT_LE(g.current_mutant_long_leg, 4);
                   }),
                   {"squid_generation"}},
        DamageCase{"APositionBeyondAFloat",
                   text("squid_generation", R"({"last_x":1e39,"last_y":-5})"),
                   progress([](const core::SquidGeneration&) {}),
                   {"squid_generation"}},
        DamageCase{"APositionFarOutsideTheSea",
                   text("squid_generation", R"({"last_x":3e38,"last_y":-5})"),
                   progress([](const core::SquidGeneration&) {}),
                   {"squid_generation"}},
        DamageCase{"LevelTierAndGenerationPastTheTables",
                   text("squid_generation",
                        R"({"current_generation":99,"current_level":42,"current_tier":9})"),
                   progress([](const core::SquidGeneration& g) {
                       // Level 42 comes down to 10 and tier 9 to 5, the ends of their ranges.
                       EXPECT_EQ(g.current_level, 10);
                       EXPECT_EQ(g.current_tier, 5);
                       EXPECT_GE(g.current_generation, 1);
                   }),
                   {"squid_generation"}},
        DamageCase{"ANegativeLevelAndCoins",
                   text("squid_generation", R"({"current_level":-3,"current_coin":-50})"),
                   progress([](const core::SquidGeneration& g) {
                       // Level -3 is raised to 1. The coins only have to be non-negative, since
                       // play may add some to the corrected amount.
                       EXPECT_EQ(g.current_level, 1);
                       EXPECT_GE(g.current_coin, 0);
                   }),
                   {"squid_generation"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
