// Start-up: from making the host to the end of the first frame, headless; and, when a
// display is at hand (DISPLAY set), from making a window host to its first present. Each
// start uses a new save folder, so it is a first start.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop_window.hpp"
#include "app/game_host.hpp"
#include "engine/log.hpp"
#include "goals.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path newFolder() {
    std::string pattern = (fs::temp_directory_path() / "squid-start-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
}

// Milliseconds from the host's making to the end of its first frame (a present in a window).
// The window's frame runs as the window's own loop runs it, events, frame and present.
double startOnce(bool headless) {
    const fs::path saves = newFolder();
    app::HostOptions options;
    options.headless = headless;
    options.dataDir = fs::path(SQUID_SOURCE_DIR) / "data";
    options.saveDir = saves;
    const Clock::time_point begin = Clock::now();
    auto host = std::make_unique<app::GameHost>(options);
    double ms = -1;
    // A window's frame ends with the present; a headless frame has none.
    if (host->start() &&
        (headless ? (host->frames(1), true) : app::DesktopWindow::of(*host)->frame())) {
        ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    }
    host.reset();
    std::error_code ec;
    fs::remove_all(saves, ec);
    return ms;
}

void BM_Start(benchmark::State& state, bool headless) {
    if (!headless && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display (set DISPLAY, e.g. under Xvfb)");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const double ms = startOnce(headless);
        if (ms < 0) {
            state.SkipWithError("the game did not start");
            return;
        }
        times.push_back(ms);
        engine::setLogLevel(spdlog::level::warn);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    state.counters["median_ms"] = median;
    const double goal = headless ? 40.0 : 80.0;
    char figure[64], target[32];
    std::snprintf(figure, sizeof figure, "%.1f ms median", median);
    std::snprintf(target, sizeof target, "<= %.0f ms", goal);
    bench::recordGoal(headless ? "headless start to first frame" : "window start to first present",
                      figure, target, median <= goal, headless ? "" : "133 ms");
}

}  // namespace

BENCHMARK_CAPTURE(BM_Start, headless, true)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Start, window, false)->Iterations(5)->Unit(benchmark::kMillisecond);
