// Start-up, as a player (or a test run) meets it: the real program started with exec, timed
// headless to its exit after one frame, and in a window (when a display is at hand, DISPLAY
// set, e.g. Xvfb) to the log's "first frame shown". Each start uses a new save folder, so
// it is a first start. Also in process: from making the host to the end of its first frame.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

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
    state.counters["median_ms"] = times[times.size() / 2];
}

// The program's own start, from exec: headless to its exit after one frame (the quit's save
// and the exit included), in a window to the log's "first frame shown" (then it is told to
// stop, and waited for). Milliseconds, or -1 when the run failed.
double startProgramOnce(bool headless) {
    const fs::path saves = newFolder();
    const std::string program = std::string(SQUID_BINARY_DIR) + "/squid";
    const std::string data = std::string(SQUID_SOURCE_DIR) + "/data";
    std::vector<std::string> args = {program, "--data-dir", data, "--save-dir", saves.string()};
    if (headless) args.insert(args.end(), {"--headless", "--frames", "1"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const Clock::time_point begin = Clock::now();
    pid_t pid = -1;
    const bool started =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    double ms = -1;
    std::string said;
    // A window run is over for the benchmark at its line; a headless one at its end.
    const auto seen = [&] {
        if (!headless && said.find("first frame shown") != std::string::npos && ms < 0)
            ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        return ms >= 0;
    };
    char buffer[4096];
    pollfd watch{out[0], POLLIN, 0};
    while (started && !seen() && ::poll(&watch, 1, 10000) > 0) {
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        said.append(buffer, static_cast<std::size_t>(got));
    }
    if (started && !headless) ::kill(pid, SIGTERM);
    // Drained, so a run that still writes as it quits never blocks on the pipe.
    while (started && ::read(out[0], buffer, sizeof buffer) > 0) {
    }
    ::close(out[0]);
    int status = 0;
    if (started) ::waitpid(pid, &status, 0);
    const bool exited = started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (headless && exited)
        ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    std::error_code ec;
    fs::remove_all(saves, ec);
    return exited ? ms : -1;
}

void BM_StartProgram(benchmark::State& state, bool headless) {
    if (!headless && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display (set DISPLAY, e.g. under Xvfb)");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const double ms = startProgramOnce(headless);
        if (ms < 0) {
            state.SkipWithError("the program did not start and end cleanly");
            return;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["fastest_ms"] = times.front();
    const double goal = headless ? 40.0 : 80.0;
    char figure[64], target[32];
    std::snprintf(figure, sizeof figure, "%.1f ms median (fastest %.1f)", median, times.front());
    std::snprintf(target, sizeof target, "<= %.0f ms", goal);
    bench::recordGoal(headless ? "headless start from exec, one frame, to exit"
                               : "window start from exec to first present",
                      figure, target, median <= goal, headless ? "61-70 ms" : "183-200 ms");
}

}  // namespace

BENCHMARK_CAPTURE(BM_Start, headless, true)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Start, window, false)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartProgram, headless, true)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartProgram, window, false)->Iterations(9)->Unit(benchmark::kMillisecond);
