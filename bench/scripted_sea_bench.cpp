// The busy sea that the browser benchmark (scripts/web/bench) times in chromium, here in the
// native build: the same game, seed and input script (web/test/bench.script), its frames
// timed after the script has made the sea busy. The two figures stand side by side.
//
// A browser runs the game's frames at the screen's pace (requestAnimationFrame, 60 Hz
// here), as the desktop window does with vsync: between two frames the thread sleeps and
// the caches and branch predictors go to other work, so each frame starts cold. The paced
// run times the native frames the same way, and is the one the browser's frame is set
// beside; the back-to-back run shows the same frames hot, one straight after another.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "app/game_host.hpp"
#include "app/input_script.hpp"
#include "engine/log.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Where the script has done its work and the measured frames begin, in the host's seconds.
constexpr double kBusyFrom = 22.0;
constexpr int kMeasuredFrames = 600;
// One turn of a 60 Hz screen.
constexpr auto kScreenFrame = std::chrono::microseconds(16667);

// state.range(0): 1 paces the frames at the screen's rate, 0 runs them back to back.
void BM_ScriptedSea(benchmark::State& state) {
    const bool paced = state.range(0) != 0;
    const fs::path source = SQUID_SOURCE_DIR;
    app::HostOptions options;
    options.headless = true;
    options.seed = 1;
    options.dataDir = source / "data";
    options.windowSize = {824, 1830};  // the browser test's phone
    options.logToConsole = false;
    app::GameHost host(options);
    std::string problem;
    auto script = app::readInputScript(source / "web/test/bench.script", problem);
    if (!script || !host.start()) {
        state.SkipWithError(script ? host.error().c_str() : problem.c_str());
        return;
    }
    engine::setLogLevel(spdlog::level::warn);
    host.settle();
    host.playScript(std::move(*script));
    while (host.clock() < kBusyFrom) host.frames(1);
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < kMeasuredFrames; ++i) {
            const Clock::time_point begin = Clock::now();
            host.frames(1);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
            if (paced) std::this_thread::sleep_until(begin + kScreenFrame);
        }
    }
    std::sort(ms.begin(), ms.end());
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["mean_ms"] = mean;
    state.counters["p99_ms"] = p99;
    std::printf("native scripted sea (%s): frame %.3f ms mean, %.3f ms p99 (%zu frames)\n",
                paced ? "paced at 60 Hz" : "back to back", mean, p99, ms.size());
}

}  // namespace

BENCHMARK(BM_ScriptedSea)
    ->ArgName("paced")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
