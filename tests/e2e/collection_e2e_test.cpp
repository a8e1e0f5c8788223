#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/headless_options.hpp"

#include "support/temp_dir.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "avatar/short_leg.hpp"
#include "avatar/squid_in_game.hpp"
#include "avatar/tentacle.hpp"
#include "core/game_manager.hpp"
#include "core/progress_tables.hpp"
#include "core/squid_generation.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/ref.hpp"
#include "engine/scene.hpp"
#include "support/headless_game.hpp"
#include "support/program_run.hpp"

namespace fs = std::filesystem;
using core::GameManager;

namespace {

class CollectionGame : public test_support::HeadlessGame {
  protected:
    avatar::SquidInGame& squid(GameManager& gm) {
        return *dynamic_cast<avatar::SquidInGame*>(gm.getSquidInGame());
    }
    // The unit count of every tentacle, in order.
    std::vector<int> tentacleUnits(GameManager& gm) {
        std::vector<int> units;
        for (const auto& tentacle : squid(gm).getTentacleList())
            if (tentacle) units.push_back(tentacle->chain().unitCount());
        return units;
    }
    // A game on a new save, with the hatchling assembled behind the egg or made as it
    // arrives.
    GameManager& startNew(bool hatchlingAhead) {
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        GameManager& gm = start();
        gm.buildHatchlingAhead = hatchlingAhead;
        return gm;
    }
    int squidsInScene() {
        return static_cast<int>(host->scene().activeComponents<avatar::SquidInGame>().size());
    }
};

}  // namespace

// The crab lives in the shallows from level 2 on, but only once the book has it.
TEST_F(CollectionGame, AFishComesOutOfItsZonesOnceItIsUnlocked) {
    GameManager& gm = start();
    gm.getSquidGen().current_level = 2;
    host->advance(60.0f);
    EXPECT_EQ(gm.getLiveFishCount("crab"), 0) << "locked";
    gm.getSquidGen().current_coin = 100;
    ASSERT_TRUE(gm.unlockFish("crab"));
    EXPECT_EQ(gm.getCurrentCoin(), 0);
    int seen = 0;
    for (int s = 0; s < 120 && seen == 0; ++s) {
        host->advance(1.0f);
        seen = gm.getLiveFishCount("crab");
    }
    EXPECT_EQ(seen, 1) << "its book level 0 keeps one alive";
}

// Generation 3 grows the first mutant leg: it takes the place of short leg 1. The new squid
// is a tier-1 hatchling with tier-1 tentacles, and a restart brings the same squid back.
TEST_F(CollectionGame, ABredSquidHasItsGenerationsLegsAndSurvivesARestart) {
    {
        GameManager& gm = start();
        core::SquidGeneration& record = gm.getSquidGen();
        record.current_generation = 2;
        record.current_gene = gm.getGenerationInfo(2)->next_gene;
        record.current_level = 6;
        record.current_coin = 777;
        ASSERT_EQ(tentacleUnits(gm).size(), 2u);
        ASSERT_TRUE(gm.breed(false));
        for (int f = 0; f < 600 && gm.isBreeding(); ++f) host->frames(1);
        ASSERT_FALSE(gm.isBreeding()) << "the egg hatched";
        host->frames(1);
        EXPECT_EQ(squidsInScene(), 1) << "the old squid is gone";
        EXPECT_EQ(gm.getSquidGen().current_generation, 3);
        EXPECT_EQ(gm.getSquidGen().current_level, 1);
        EXPECT_EQ(gm.getSquidGen().current_mutant_long_leg, 1);
        const int tierOneUnits = gm.data().getSquidTierPos(1)->long_leg_length;
        EXPECT_EQ(tentacleUnits(gm), (std::vector<int>(3, tierOneUnits)));
        ASSERT_NE(squid(gm).getShortLeg(1), nullptr);
        EXPECT_FALSE(squid(gm).getShortLeg(1)->gameObject().activeSelf());
        EXPECT_TRUE(squid(gm).getShortLeg(2)->gameObject().activeSelf());
        host->advance(2.0f);
        restart();
    }
    GameManager& gm = start();
    EXPECT_EQ(gm.getSquidGen().current_generation, 3);
    EXPECT_EQ(gm.getSquidGen().current_level, 1);
    EXPECT_EQ(gm.getSquidGen().current_gene, 0);
    EXPECT_EQ(gm.getCurrentCoin(), 777);
    EXPECT_EQ(tentacleUnits(gm).size(), 3u);
    EXPECT_FALSE(gm.isFirstSquid);
}

// A quit right after the egg hatched, before any autosave, keeps the new generation too,
// whether the hatchling's save was written behind the egg or as it arrived.
TEST_F(CollectionGame, AKilledGameAfterBreedingStillHasTheNewGeneration) {
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "assembled behind the egg" : "made as the egg arrived");
        {
            GameManager& gm = startNew(ahead);
            ASSERT_TRUE(gm.breed(true));
            for (int f = 0; f < 600 && gm.isBreeding(); ++f) host->frames(1);
            ASSERT_EQ(gm.getSquidGen().current_generation, 2);
            // No quit handling: the process dies with whatever the file holds.
            host.reset();
        }
        GameManager& gm = start();
        EXPECT_EQ(gm.getSquidGen().current_generation, 2);
        host.reset();
    }
}

// A quit while the hatchling is being assembled behind the egg keeps the new generation,
// and the hatchling starts where a new squid starts, not where its parts were put together.
TEST_F(CollectionGame, AQuitWhileTheHatchlingIsAssembledStartsItAtItsStartPoint) {
    engine::Vec2 startPoint;
    {
        GameManager& gm = startNew(true);
        startPoint = squid(gm).gameObject().position();  // level 1, never placed by a save
        host->advance(1.0f);
        const engine::Ref<engine::GameObject> parent(&squid(gm).gameObject());
        ASSERT_TRUE(gm.breed(true));
        for (int f = 0; f < 600 && (&squid(gm).gameObject() == parent.get()); ++f) host->frames(1);
        ASSERT_NE(&squid(gm).gameObject(), parent.get()) << "the hatchling was begun";
        ASSERT_FALSE(squid(gm).getIsInit()) << "and is not whole yet";
        ASSERT_TRUE(gm.isBreeding());
        restart();
    }
    GameManager& gm = start();
    EXPECT_EQ(gm.getSquidGen().current_generation, 2);
    EXPECT_EQ(squid(gm).gameObject().position(), startPoint);
}

namespace {

std::size_t objectsIn(const engine::GameObject& obj) {
    std::size_t count = 1;
    for (const auto& child : obj.children()) count += objectsIn(*child);
    return count;
}

}  // namespace

// The squid a hatchling takes over from leaves play and is destroyed a piece at a time in
// the frames after: no frame destroys a whole squid, whether the hatchling was assembled
// behind the egg or made as it arrived.
TEST_F(CollectionGame, TheOldSquidIsTakenApartAPieceAFrame) {
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "assembled behind the egg" : "made as the egg arrived");
        GameManager& gm = startNew(ahead);
        gm.getSquidGen().current_level = 6;  // a grown squid: longer legs, more units
        host->advance(1.0f);
        engine::Ref<engine::GameObject> old(&squid(gm).gameObject());
        // Every object the old squid held at any time (the egg's parts are made under it).
        std::vector<engine::Ref<engine::GameObject>> held;
        const auto hold = [&held](const engine::GameObject& obj, const auto& self) -> void {
            if (std::none_of(held.begin(), held.end(), [&](const auto& r) { return r == &obj; }))
                held.emplace_back(const_cast<engine::GameObject*>(&obj));
            for (const auto& child : obj.children()) self(*child, self);
        };
        const auto destroyed = [&held] {
            return std::count_if(held.begin(), held.end(), [](const auto& r) { return !r; });
        };
        ASSERT_TRUE(gm.breed(true));
        int frames = 0;
        int framesWithLosses = 0;
        while (old && frames < 900) {
            hold(*old, hold);
            const auto before = destroyed();
            const bool inPlay = old->activeSelf();
            host->frames(1);
            ++frames;
            const auto lost = destroyed() - before;
            if (lost == 0) continue;
            EXPECT_LE(lost, 32) << "frame " << frames << " destroyed too much at once";
            EXPECT_FALSE(inPlay) << "taken apart while in play";
            ++framesWithLosses;
        }
        EXPECT_FALSE(old) << "gone after " << frames << " frames";
        EXPECT_GT(framesWithLosses, 2) << "in pieces, not in one frame";
        EXPECT_FALSE(gm.isBreeding());
        EXPECT_EQ(squidsInScene(), 1);
        host.reset();
    }
}

namespace {

// Every object of a squid's tree, depth first: name, whether it is on, and its pose, in
// squid-local terms (world ones for the squid itself).
void describeTree(const engine::GameObject& obj, const engine::GameObject& squid, int depth,
                  std::string& out) {
    const engine::Vec2 at =
        &obj == &squid ? obj.position() : squid.inverseTransformPoint(obj.position());
    out += engine::format("{0}{1} {2} ({3:F4}, {4:F4}) {5:F3} ({6:F3}, {7:F3})\n",
                          std::string(static_cast<std::size_t>(depth) * 2, ' '), obj.name(),
                          obj.activeSelf() ? "on" : "off", at.x, at.y, obj.rotation(),
                          obj.localScale().x, obj.localScale().y);
    for (const auto& child : obj.children()) describeTree(*child, squid, depth + 1, out);
}

}  // namespace

// The egg's 3 s make the hatchling's legs and their units ahead, and then the hatchling is
// assembled from those very ones behind the egg, a leg a frame.
// Made ahead or in the frame it hatches, the squid is the same: every object of its tree
// in the same place, and the same after two seconds of swimming; and so is the next one.
TEST_F(CollectionGame, AHatchlingIsTheSameSquidWhetherItsLegsWereMadeAheadOrNot) {
    struct Hatch {
        std::string atHatch, afterSwim, secondAtHatch, secondAfterSwim;
        int partsFromAhead = 0, partsMadeAhead = 0, partsNeeded = 0;
        bool wholeBehindTheEgg = false;
        int sparesHandedOn = 0;  // of the parent's units for its next tier, in the hatchling
    };
    const auto hatch = [this](bool ahead) {
        Hatch h;
        GameManager& gm = startNew(ahead);  // each from the same new game
        const core::TierLegPos& tierOne = *gm.data().getSquidTierPos(1);
        h.partsNeeded = 7 + 4 * (tierOne.short_unit_count + 1) + 3 * (tierOne.long_leg_length + 1);
        core::SquidGeneration& record = gm.getSquidGen();
        record.current_generation = 2;  // the hatchling grows a mutant tentacle
        record.current_gene = gm.getGenerationInfo(2)->next_gene;
        record.current_level = 6;
        EXPECT_TRUE(gm.breed(false));
        std::vector<engine::Ref<engine::GameObject>> madeAhead;
        // The parent's holder of parts made ahead, as full as it got before the hatchling
        // took them.
        const engine::Ref<engine::GameObject> parent(&squid(gm).gameObject());
        for (int f = 0; f < 600 && gm.isBreeding(); ++f) {
            if (engine::GameObject* held = parent ? parent->find("hatchling legs") : nullptr;
                held && held->childCount() >= madeAhead.size()) {
                madeAhead.clear();
                for (const auto& part : held->children()) madeAhead.emplace_back(part.get());
            }
            // Whole while the egg still shows and the game is paused.
            if (&squid(gm).gameObject() != parent.get() && squid(gm).getIsInit() && gm.isPaused())
                h.wholeBehindTheEgg = true;
            host->frames(1);
        }
        EXPECT_FALSE(gm.isBreeding()) << "the egg hatched";
        h.partsMadeAhead = static_cast<int>(madeAhead.size());
        const engine::GameObject& hatchling = squid(gm).gameObject();
        for (const auto& part : madeAhead)
            if (part && part->isChildOf(hatchling)) ++h.partsFromAhead;
        describeTree(hatchling, hatchling, 0, h.atHatch);
        host->advance(2.0f);
        describeTree(squid(gm).gameObject(), squid(gm).gameObject(), 0, h.afterSwim);
        // And the next generation, hatched from a squid that was itself made ahead (or not)
        // and has made the units of its next tier ahead.
        std::vector<engine::Ref<engine::GameObject>> spares;
        if (const engine::GameObject* held = squid(gm).gameObject().find("spare units"))
            for (const auto& unit : held->children()) spares.emplace_back(unit.get());
        EXPECT_FALSE(spares.empty());
        EXPECT_TRUE(gm.breed(true));
        for (int f = 0; f < 600 && gm.isBreeding(); ++f) host->frames(1);
        EXPECT_FALSE(gm.isBreeding()) << "the second egg hatched";
        for (const auto& unit : spares)
            if (unit && unit->isChildOf(squid(gm).gameObject())) ++h.sparesHandedOn;
        describeTree(squid(gm).gameObject(), squid(gm).gameObject(), 0, h.secondAtHatch);
        host->advance(2.0f);
        describeTree(squid(gm).gameObject(), squid(gm).gameObject(), 0, h.secondAfterSwim);
        host.reset();
        return h;
    };
    const Hatch made = hatch(false);
    const Hatch ahead = hatch(true);
    EXPECT_EQ(made.partsMadeAhead, 0);
    EXPECT_FALSE(made.wholeBehindTheEgg);
    EXPECT_TRUE(ahead.wholeBehindTheEgg) << "assembled before the egg arrived";
    EXPECT_EQ(made.sparesHandedOn, 0);
    EXPECT_GT(ahead.sparesHandedOn, 0) << "the second hatchling took its parent's spare units";
    // Four short legs and three tentacles, each with its units and end unit, all made ahead.
    EXPECT_EQ(ahead.partsMadeAhead, ahead.partsNeeded);
    EXPECT_EQ(ahead.partsFromAhead, ahead.partsNeeded);
    EXPECT_EQ(ahead.atHatch, made.atHatch);
    EXPECT_EQ(ahead.afterSwim, made.afterSwim);
    EXPECT_EQ(ahead.secondAtHatch, made.secondAtHatch);
    EXPECT_EQ(ahead.secondAfterSwim, made.secondAfterSwim);
    EXPECT_NE(made.secondAtHatch, made.atHatch) << "generation 4 is a squid of its own";
}

namespace {

// A command's standard output and error, and its exit code.
std::pair<int, std::string> run(const std::string& command) {
    const test_support::ProgramRun r = test_support::runCommand(command + " 2>&1");
    return {r.exitCode, r.output};
}

}  // namespace

// The developer's shortcuts from outside: a script plays them on the headless game, its
// log says what each did, and the save tool shows the result.
TEST(CollectionFromOutside, AScriptsDebugLinesUnlockLevelGrantAndBreed) {
    test_support::ScopedTempDir dir("squid-collection-script");
    const fs::path script = dir.path() / "dev.txt";
    std::ofstream(script) << "1 debug coin\n"
                             "1 debug unlock crab\n"  // level 1 is too low for the crab
                             "1 debug level\n"
                             "2 debug unlock crab\n"
                             "2 debug fish_level_up crab\n"
                             "2 debug buy_pet penguin\n"
                             "2 debug buy_pet penguin\n"
                             "3 debug breed\n"  // the egg takes 3 s to hatch
                             "7 quit\n";
    const fs::path saves = dir.path() / "saves";
    const std::string bin = SQUID_BINARY_DIR;
    const auto [code, log] = run("'" + bin + "/squid' --headless --save-dir '" + saves.string() +
                                 "' --script '" + script.string() + "'");
    ASSERT_EQ(code, 0) << log;
    for (const char* line :
         {"dev.txt:1: debug coin: done", "dev.txt:2: debug unlock crab: refused",
          "dev.txt:3: debug level: done", "dev.txt:4: debug unlock crab: done",
          "dev.txt:5: debug fish_level_up crab: done", "dev.txt:6: debug buy_pet penguin: done",
          "dev.txt:7: debug buy_pet penguin: refused", "dev.txt:8: debug breed: done"})
        EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;

    const auto [exported, text] =
        run("'" + bin + "/squid-save' export '" + (saves / "encSaveData.es3").string() + "'");
    ASSERT_EQ(exported, 0) << text;
    const nlohmann::json entries = nlohmann::json::parse(text).at("entries");
    const auto stored = [&](const char* key) {
        return entries.at(key).at("value").get<std::string>();
    };
    const auto record = core::SquidGeneration::fromJson(stored("squid_generation"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->current_generation, 2);
    EXPECT_EQ(record->current_level, 1);
    // 10000 coins, less 100 for the crab and 50 for its first level.
    EXPECT_EQ(record->current_coin, 10000 - 100 - 50);
    const auto book = core::fishLevelTableFromJson(stored("fish_level"));
    ASSERT_TRUE(book && book->find("crab"));
    EXPECT_EQ(book->find("crab")->level, 1);
    const auto ledger = core::chargedTableFromJson(stored("charged_list"));
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->size(), 1u);
    EXPECT_TRUE(ledger->find("penguin"));
}
