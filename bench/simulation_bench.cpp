// The designers' balance run: game seconds simulated per wall second with a full sea
// (generation 5, level 8, five fish of each kind a level), the whole game headless as
// `squid simulate` plays it, start-up included: once in one process, and with several runs
// at once, each in a process of its own, the way `squid simulate --runs` spreads its seeds
// over the cores.
//
// Goals: at least 1000 game seconds per wall second in one process, and several runs at
// once at least 85 % as fast each as one alone. Seeds differ in cost (a fifth and more), and
// runs started together end with their slowest, so the runs at once are held against the
// slowest of the same seeds run alone: what is left is what the runs cost each other.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "app/simulation_run.hpp"
#include "child_runs.hpp"
#include "goals.hpp"

namespace {

constexpr double kMinutes = 3.0;

app::SimulationSettings fullSea(std::uint64_t seed) {
    app::SimulationSettings s;
    s.generation = 5;
    s.level = 8;
    s.minutes = kMinutes;
    s.fishCount = 5;
    s.seed = seed;
    s.dataDir = std::filesystem::path(SQUID_SOURCE_DIR) / "data";
    return s;
}

void BM_SimulationOneProcess(benchmark::State& state) {
    double game = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        const app::SimulationResult r = app::runSimulation(fullSea(1));
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        game += r.gameSeconds;
        wall += r.wallSeconds;
    }
    state.counters["game_s_per_wall_s"] = wall > 0.0 ? game / wall : 0.0;
    state.counters["goal"] = 1000.0;
}
BENCHMARK(BM_SimulationOneProcess)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Wall seconds of one seed's run alone in a child process, as the runs at once are made.
double aloneSeconds(std::uint64_t seed) {
    static std::map<std::uint64_t, double> seconds;
    if (const auto it = seconds.find(seed); it != seconds.end()) return it->second;
    std::fflush(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const app::SimulationResult r = app::runSimulation(fullSea(seed));
        ::_exit(r.error.empty() ? 0 : 1);
    }
    if (pid < 0 || !bench::allRunsSucceeded({pid})) return 0.0;
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds.emplace(seed, s);
    return s;
}

// Each run in a child process, all at once; the children report nothing but their exit.
void BM_SimulationParallelRuns(benchmark::State& state) {
    const int runs = static_cast<int>(state.range(0));
    double slowestAlone = 0.0;
    for (int i = 0; i < runs; ++i) {
        const double s = aloneSeconds(1 + i);
        if (s <= 0.0) {
            state.SkipWithError("a run alone failed");
            return;
        }
        slowestAlone = std::max(slowestAlone, s);
    }
    double game = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<pid_t> children;
        for (int i = 0; i < runs; ++i) {
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid == 0) {
                const app::SimulationResult r = app::runSimulation(fullSea(1 + i));
                ::_exit(r.error.empty() ? 0 : 1);
            }
            if (pid > 0) children.push_back(pid);
        }
        const bool failed =
            !bench::allRunsSucceeded(children) || children.size() != static_cast<std::size_t>(runs);
        if (failed) {
            state.SkipWithError("a run failed");
            return;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        game += kMinutes * 60.0 * runs;
    }
    const double speed = wall > 0.0 ? game / wall : 0.0;
    state.counters["game_s_per_wall_s"] = speed;
    state.counters["runs"] = runs;
    const double share = wall > 0.0 ? slowestAlone * state.iterations() / wall : 0.0;
    char measure[80], figure[80];
    std::snprintf(measure, sizeof measure, "%d simulation runs at once / the slowest of them alone",
                  runs);
    std::snprintf(figure, sizeof figure, "%.0f %% (%.2f s at once, %.2f s alone; %.0f game s a s)",
                  100.0 * share, wall / state.iterations(), slowestAlone, speed);
    bench::recordGoal(measure, figure, ">= 85 %", share >= 0.85, "66-79 % (15 runs)");
}
BENCHMARK(BM_SimulationParallelRuns)
    ->Arg(2)
    ->Arg(4)
    ->Arg(15)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
