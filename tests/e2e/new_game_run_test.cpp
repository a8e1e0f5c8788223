#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "app/new_game_run.hpp"
#include "app/pace_figures.hpp"

namespace fs = std::filesystem;

namespace {

app::SimulationSettings newGame(double minutes, double dayMinutes) {
    app::SimulationSettings s;
    s.newGame = true;
    s.minutes = minutes;
    s.dayMinutes = dayMinutes;
    s.seed = 1;
    s.dataDir = fs::path(SQUID_SOURCE_DIR) / "data";
    return s;
}

}  // namespace

// Ten minutes of a new game with a day every two minutes: the keen player meets every kind
// of reward moment, each at a minute of play inside the run and in the order it came, and
// the calendar's gifts come one a day from the first.
TEST(NewGameRun, TenMinutesBringEveryKindOfRewardMoment) {
    const app::SimulationResult r = app::runNewGame(newGame(10.0, 2.0));
    ASSERT_TRUE(r.error.empty()) << r.error << "\n" << r.log;
    std::map<std::string, int> kinds;
    double previous = 0.0;
    for (const app::GameEvent& e : r.events) {
        ++kinds[e.event];
        EXPECT_GE(e.minute, previous) << e.event << " " << e.detail;
        EXPECT_LE(e.minute, 10.0) << e.event << " " << e.detail;
        previous = e.minute;
    }
    for (const char* kind : {"level_up", "unlock", "upgrade", "gift", "turtle", "breed"})
        EXPECT_GT(kinds[kind], 0) << kind << " never came";
    const auto gift = std::find_if(r.events.begin(), r.events.end(),
                                   [](const app::GameEvent& e) { return e.event == "gift"; });
    ASSERT_NE(gift, r.events.end());
    EXPECT_EQ(gift->detail.substr(0, 3), "d1 ");
    EXPECT_GE(gift->minute, 2.0);
    // Each day is a launch of its own; the pace goes on across them minute by minute.
    ASSERT_EQ(r.pace.size(), 11u);
    for (std::size_t m = 0; m < r.pace.size(); ++m) EXPECT_EQ(r.pace[m].minute, m);
    EXPECT_GT(r.pace.back().kg, r.pace[5].kg);
    EXPECT_FALSE(r.fish.empty());
}

// The figures read the moments right: a level reached, an unlock and a breed at their first
// minute; the rewards of the first half hour; a figure the run was too short for left out
// unless it came, and one that never came in time shown as never.
TEST(PaceFigures, ComeFromTheFirstMomentOfEachKind) {
    const std::vector<app::GameEvent> events = {{0.5, "level_up", "generation 1 level 2"},
                                                {1.0, "unlock", "sardine"},
                                                {1.2, "unlock", "clownfish"},
                                                {3.0, "level_up", "generation 1 level 3"},
                                                {9.0, "breed", "generation 2"},
                                                {9.5, "level_up", "generation 2 level 2"}};
    const auto figures = app::paceFiguresOf(events, 42.0, 10.0);
    std::map<std::string, app::PaceFigure> byName;
    for (const app::PaceFigure& f : figures) byName[f.name] = f;
    EXPECT_EQ(byName["minute of level 2"].value, 0.5);
    EXPECT_EQ(byName["minute of level 3"].value, 3.0);
    EXPECT_FALSE(byName.contains("minute of level 5"));  // a ten-minute run is too short
    EXPECT_EQ(byName["minute of the first fish unlock"].value, 1.0);
    EXPECT_EQ(byName["minute of the first breed"].value, 9.0);
    EXPECT_DOUBLE_EQ(byName["minutes between rewards in the first 10"].value, 10.0 / 6.0);
    EXPECT_FALSE(byName["minutes between rewards in the first 10"].met());
    EXPECT_EQ(byName["longest without a meal in seconds"].value, 42.0);
    EXPECT_FALSE(byName.contains("hours to the ending"));

    const auto late = app::paceFiguresOf({}, 0.0, 45.0);
    const auto level5 = std::find_if(late.begin(), late.end(), [](const app::PaceFigure& f) {
        return f.name == "minute of level 5";
    });
    ASSERT_NE(level5, late.end());
    EXPECT_EQ(app::figureText(level5->value), "never");
    EXPECT_FALSE(level5->met());
}
