// The pace a new game is tuned to, measured on the real game as `squid simulate --new-game
// --minutes 45 --runs 8` plays it: eight seeds of a keen player's first 45 minutes, each
// in a process of its own, and the medians beside their goals in the goal table (level 2
// within 1.5 minutes, level 3 within 4, level 5 within 15, the first unlock within 2, the
// first breed within 40, a reward moment every 1.5 minutes over the first 30, no minute
// without a meal).
//
// The ending comes after hours of play; SQUID_PACE_ENDING=1 adds 20 hours of four seeds
// (a quarter of an hour on a free machine) and the goal of the whale between 6 and 20 hours.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/new_game_files.hpp"
#include "app/new_game_run.hpp"
#include "child_runs.hpp"
#include "goals.hpp"

namespace fs = std::filesystem;

namespace {

// Runs `runs` new games of `minutes` side by side and puts their medians into the goal
// table; false when a run failed.
bool measurePace(int runs, double minutes, const std::string& name) {
    const fs::path out = fs::temp_directory_path() / ("squid-pace-bench-" + name);
    std::error_code ec;
    fs::remove_all(out, ec);
    std::vector<fs::path> dirs;
    std::vector<pid_t> children;
    for (int i = 0; i < runs; ++i) {
        dirs.push_back(out / ("seed-" + std::to_string(1 + i)));
        fs::create_directories(dirs.back(), ec);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            app::SimulationSettings s;
            s.newGame = true;
            s.minutes = minutes;
            s.seed = static_cast<std::uint64_t>(1 + i);
            s.dataDir = fs::path(SQUID_SOURCE_DIR) / "data";
            const app::SimulationResult r = app::runNewGame(s);
            const bool written = r.error.empty() && app::writeNewGameFiles(dirs.back(), r, minutes);
            ::_exit(written ? 0 : 1);
        }
        if (pid > 0) children.push_back(pid);
    }
    const bool failed =
        !bench::allRunsSucceeded(children) || children.size() != static_cast<std::size_t>(runs);
    const auto pace = failed ? std::nullopt : app::combineNewGameRuns(out, dirs);
    if (pace) {
        for (std::size_t i = 0; i < pace->medians.size(); ++i) {
            const app::PaceFigure& f = pace->medians[i];
            const std::string goal =
                f.least > 0.0 ? app::goalText(f) : "at most " + app::goalText(f);
            bench::recordGoal("new game, median of " + std::to_string(runs) + ": " + f.name,
                              pace->ranges[i], goal, f.met());
        }
    }
    fs::remove_all(out, ec);
    return pace.has_value();
}

void BM_NewGamePace(benchmark::State& state) {
    for (auto _ : state)
        if (!measurePace(8, 45.0, "first-45")) state.SkipWithError("a run failed");
}
BENCHMARK(BM_NewGamePace)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_NewGameEnding(benchmark::State& state) {
    const char* wanted = std::getenv("SQUID_PACE_ENDING");
    for (auto _ : state) {
        if (!wanted || std::string(wanted) != "1") {
            state.SkipWithError("SQUID_PACE_ENDING=1 plays the 20 hours to the ending");
            return;
        }
        if (!measurePace(4, 1200.0, "ending")) state.SkipWithError("a run failed");
    }
}
BENCHMARK(BM_NewGameEnding)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
