/*
 * Drives the simulation mode inside a headless game: settings are written to the GameManager,
 * startSimulation() is called, and squidLoop() is ticked by hand where time matters. Results are
 * read from the manager's public fields and, through LogLines, from the development log. A
 * LogLines has to exist before the call whose lines it should count, since it sees nothing written
 * earlier.
 */
#include <gtest/gtest.h>

#include "support/headless_game.hpp"

#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>

#include "core/game_manager.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"

using core::GameManager;

namespace {

// Every line the development log wrote while it lives.
class LogLines {
  public:
    // The ring keeps the latest 512 messages and drops older ones, so a count is only complete
    // while fewer than that were logged.
    LogLines() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512)) {
        // Message text alone, without time or level, so that count() can compare whole lines.
        sink_->set_pattern("%v");
        engine::addLogSink(sink_);
    }
    // Each object removes the sink it added, which is why copying is forbidden: a copy would
    // remove the same sink a second time.
    ~LogLines() { engine::removeLogSink(sink_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // Lines that read exactly `line` (without the line end the formatter adds).
    int count(const std::string& line) const {
        int n = 0;
        for (std::string got : sink_->last_formatted()) {
            while (!got.empty() && (got.back() == '\n' || got.back() == '\r')) got.pop_back();
            n += got == line ? 1 : 0;
        }
        return n;
    }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

// The cases fill this by position, so the order of the fields is part of every table below:
// {false, 3, 2, 5} is generation 3, level 2, five of each.
struct Settings {
    bool gen1Fixed = false;
    int generation = 1;
    int level = 1;
    int fishCountConst = 1;
};

class Simulation : public test_support::HeadlessGame {
  protected:
    // Only starts the game and sets the fields. The test calls startSimulation() itself, which
    // leaves room to change the time, the speed or the squid first.
    GameManager& startWith(const Settings& s) {
        GameManager& gm = start();
        gm.gen1Fixed = s.gen1Fixed;
        gm.simGeneration = s.generation;
        gm.simLevel = s.level;
        gm.simFishCountConst = s.fishCountConst;
        return gm;
    }
    // lv1 ... lv10, in level order.
    static std::vector<int> counts(const GameManager& gm) {
        std::vector<int> out;
        for (int level = 1; level <= 10; ++level) {
            const auto it = gm.simFishCount.find(core::levelKey(level));
            // A missing level becomes -1, so it cannot pass for a level that is present with no
            // fish.
            out.push_back(it == gm.simFishCount.end() ? -1 : it->second);
        }
        return out;
    }
};

}  // namespace

TEST_F(Simulation, TheSeaKeepsFishOfEveryLevelTheChosenLineageMet) {
    struct Case {
        const char* name;
        Settings settings;
        std::vector<int> counts;
        int generation;  // of the squid that plays
    };
    // Each generation meets fish up to the level of its own number, and the last one also stops at
    // the chosen level. For generation 3, level 2, the three reach levels 1, 2 and 2: level 1 is
    // met three times and level 2 twice, which times five gives 15 and 10. With only generation 1,
    // the steps up to level 3 give 3, 2, 1.
    const Case cases[] = {
        {"generation 3 level 2, five of each",
         {false, 3, 2, 5},
         {15, 10, 0, 0, 0, 0, 0, 0, 0, 0},
         3},
        {"only generation 1, up to level 3", {true, 4, 3, 1}, {3, 2, 1, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"only generation 1, up to level 3, twice as many",
         {true, 1, 3, 2},
         {6, 4, 2, 0, 0, 0, 0, 0, 0, 0},
         1},
        {"generation 2 level 5 stops the last generation at its own level",
         {false, 2, 5, 1},
         {2, 1, 0, 0, 0, 0, 0, 0, 0, 0},
         2},
        {"generation 10 level 10", {false, 10, 10, 1}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& gm = startWith(c.settings);
        LogLines log;
        ASSERT_TRUE(gm.startSimulation());
        EXPECT_EQ(counts(gm), c.counts);
        for (int level = 1; level <= 10; ++level)
            EXPECT_EQ(
                log.count(core::levelKey(level) + " : " + std::to_string(c.counts[level - 1])), 1);
        EXPECT_TRUE(gm.isSim);
        EXPECT_TRUE(gm.isAutoMove()) << "the squid steers itself";
        // The generation-1-only cases end with this field at 1 whatever was set, as the second
        // case does with 4.
        EXPECT_EQ(gm.simGeneration, c.generation);
        // The chosen squid plays at once, without the egg.
        const core::SquidGeneration& squid = gm.getSquidGen();
        EXPECT_EQ(squid.current_generation, c.generation);
        EXPECT_EQ(squid.current_level, c.settings.level);
        EXPECT_EQ(squid.current_tier, gm.data().getLevelInfo(c.settings.level)->tier);
        EXPECT_FALSE(gm.isBreeding());
        // This case's simulation is still running and a second start is refused, so the next case
        // needs a new game.
        restart();
    }
}

TEST_F(Simulation, RefusedSettingsOnlyLogTheError) {
    struct Case {
        const char* name;
        Settings settings;
        int squidGeneration = 0;  // of the squid playing when it starts; 0: the first
    };
    // Generation 11 at level 1 counts no level above 10 and fails only for its missing row. The
    // last case has valid settings and is refused because of the squid already playing.
    const Case cases[] = {
        {"generation 0", {false, 0, 1, 1}},
        {"level 0", {false, 2, 0, 1}},
        {"generation 1 only, level 11", {true, 1, 11, 1}},
        {"generation 12 counts level 11", {false, 12, 1, 1}},
        {"generation 11 level 11 counts level 11", {false, 11, 11, 1}},
        {"no row for generation 11", {false, 11, 1, 1}},
        {"the squid of the last generation cannot hand over", {false, 2, 1, 1}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& gm = startWith(c.settings);
        if (c.squidGeneration > 0) gm.getSquidGen().current_generation = c.squidGeneration;
        // A copy, not a reference, so it still holds the old values if the start changes the
        // squid.
        const core::SquidGeneration before = gm.getSquidGen();
        LogLines log;
        EXPECT_FALSE(gm.startSimulation());
        EXPECT_EQ(log.count("sim error"), 1);
        EXPECT_FALSE(gm.isSim);
        // Settings are refused as a whole: no partly filled count is left behind, even when only a
        // high level is at fault.
        EXPECT_TRUE(gm.simFishCount.empty());
        EXPECT_EQ(gm.getSquidGen().current_generation, before.current_generation);
        restart();
    }
}

TEST_F(Simulation, ASecondStartWhileOneRunsOnlyLogsTheError) {
    GameManager& gm = startWith({false, 3, 2, 5});
    ASSERT_TRUE(gm.startSimulation());
    gm.writeSimReport("fish", "clownfish", 2.0f);
    // Changed between the two starts, so a second start that took effect would show as squid level
    // 4 below instead of 2.
    gm.simLevel = 4;
    LogLines log;
    EXPECT_FALSE(gm.startSimulation());
    EXPECT_EQ(log.count("sim error"), 1);
    EXPECT_TRUE(gm.isSim);
    EXPECT_EQ(gm.simFishCount.at("lv1"), 15) << "the running count stays";
    EXPECT_EQ(gm.simFishReport.size(), 1u) << "and so does its tally";
    EXPECT_EQ(gm.getSquidGen().current_level, 2);
}

// Time is counted in calls of squidLoop(), one second each, so simTimeMin 1 means 60 calls and no
// real waiting.
TEST_F(Simulation, OneMinuteEndsAtTheSixtiethTickWithTheReport) {
    GameManager& gm = startWith({false, 2, 3, 1});
    gm.simTimeMin = 1.0f;
    gm.simSpeed = 1.0f;  // no time-scale line in between
    ASSERT_TRUE(gm.startSimulation());
    // The two catches add up to 2 fish and 3.5 kg. The coin value 3.9 is reported as 3, cut and
    // not rounded. The entries with an empty or unknown key must appear neither in a fish line nor
    // in the totals.
    gm.writeSimReport("fish", "clownfish", 2.5f);
    gm.writeSimReport("fish", "clownfish", 1.0f);
    gm.writeSimReport("coin", "clownfish", 3.9f);
    gm.writeSimReport("gene", "tuna", 2.0f);
    gm.writeSimReport("coin", "", 50.0f);        // a reward: no fish
    gm.writeSimReport("coin", "no_such", 5.0f);  // not a fish of the table
    gm.writeSimReport("gem", "tuna", 9.0f);      // counts the fish in, adds nothing
    LogLines log;
    for (int tick = 1; tick < 60; ++tick) gm.squidLoop();
    EXPECT_TRUE(gm.isSim) << "59 ticks";
    EXPECT_EQ(gm.simTimeSecCounter, 59.0f);
    EXPECT_EQ(log.count(std::string(66, '-')), 0);
    gm.squidLoop();
    EXPECT_FALSE(gm.isSim) << "the 60th tick ends it";
    EXPECT_EQ(gm.simTimeSecCounter, 0.0f);
    EXPECT_EQ(gm.scene().clock().timeScale, 1.0f);
    const std::vector<std::string> report = {
        "clownfish: count:2 / kg:3.5 / coin_count:1 / coin:3 / gene_count:0 / gene:0",
        "tuna: count:0 / kg:0 / coin_count:0 / coin:0 / gene_count:1 / gene:2",
        "------------------------------------------------------------------",
        "totalCount:2 / totalKg:3.5 / totalCoinCount:1 / totalCoin:3 / totalGeneCount:1 / "
        "totalGene:2",
    };
    // Guards the step back of four from the end, which would be invalid on a shorter list.
    ASSERT_GE(gm.simLogLines.size(), report.size());
    const std::vector<std::string> tail(gm.simLogLines.end() - 4, gm.simLogLines.end());
    EXPECT_EQ(tail, report);
    for (const std::string& line : report) EXPECT_EQ(log.count(line), 1) << line;
    EXPECT_EQ(gm.simLogLines.front(), "lv1 : 2") << "the count table heads the lines";
    // One more tick after the end must not write the report again.
    gm.squidLoop();
    EXPECT_EQ(log.count(report.back()), 1) << "once";
    // Clownfish and tuna only: the empty and the unknown key made no entry.
    EXPECT_EQ(gm.simFishReport.size(), 2u) << "the tally stays until the next start";
}

TEST_F(Simulation, EachTickRaisesTheTimeScaleBackToTheSimulationSpeed) {
    GameManager& gm = startWith({false, 1, 1, 1});
    gm.simSpeed = 10.0f;
    ASSERT_TRUE(gm.startSimulation());
    LogLines log;
    gm.squidLoop();
    EXPECT_EQ(gm.scene().clock().timeScale, 10.0f);
    // The line reads old scale, then new scale. Counts are cumulative for the life of `log`, so an
    // unchanged 1 after the second tick means nothing new was written, and 2 at the end means one
    // more raise.
    EXPECT_EQ(log.count("1 : 10"), 1);
    gm.squidLoop();
    EXPECT_EQ(log.count("1 : 10"), 1) << "nothing to raise";
    gm.pauseGame();
    gm.resumeGame();  // a panel closes at time scale 1
    gm.squidLoop();
    EXPECT_EQ(log.count("1 : 10"), 2);
    EXPECT_EQ(gm.scene().clock().timeScale, 10.0f);
}
