// A player's session, headless on a new save: the first launch's welcome (intro, tutorial
// pages, calendar), the fish book, a level-up and its panel, an unlock, a breed, the
// settings, and the quit; then the same moments again in the same process, warm. Each
// tap is timed with the frame it runs in (GameHost::clickUi presses and steps a frame),
// each developer action with the next frame; after each moment the sea plays on for a
// second and a half unless a panel pauses it, so the median is a frame of play. Every
// frame's processor time is kept.
//
// It prints the first-time cost of each moment (its busiest frame) and, for each pass, the
// busiest frame against the median frame of play (frames no panel paused). Goal: at most
// three times that median, also in the first pass once the game has started.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "allocation_count.hpp"
#include "app/debug_actions.hpp"
#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "goals.hpp"
#include "sea_setup.hpp"

namespace {

namespace fs = std::filesystem;
using bench::threadSeconds;

// How long the start-up cover shows before the welcome.
constexpr auto kCoverTime = std::chrono::seconds(3);

struct Moment {
    std::string name;
    double busiest = 0;  // seconds of processor time
    int fileReads = 0;   // files the main thread read or waited for
};

class Session {
  public:
    explicit Session(app::GameHost& host) : host_(host) {}

    // Taps `path` (the press and the frame it runs in are one frame) and plays `frames`
    // frames after it, all counted to the moment.
    void tapMoment(const std::string& name, const std::string& path, int frames = 30) {
        moment(
            name, [&] { tap(path); }, frames, Timing::OwnFrame);
    }
    // Runs the developer action `what` between two frames (it is timed with the frame that
    // follows it) and `frames` frames after it, all counted to the moment.
    void actionMoment(const std::string& name, const std::function<void()>& what, int frames = 30) {
        moment(name, what, frames, Timing::WithNextFrame);
    }
    void whilePaused(std::function<bool()> paused) { paused_ = std::move(paused); }
    // Plain frames, counted to the pass but to no moment.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            const bool playing = !paused_ || !paused_();
            const double start = threadSeconds();
            counted([this] { host_.frames(1); });
            const double t = threadSeconds() - start;
            keep(t, after_);
            if (playing) playFrames_.push_back(t);
        }
    }
    bool shown(const std::string& path) const {
        const engine::GameObject* obj = host_.scene().find("layeredUI/" + path);
        return obj && obj->activeInHierarchy();
    }
    void tap(const std::string& path) {
        const std::string full = "layeredUI/" + path;
        counted([&] { host_.clickUi(full); });
    }

    // The heap allocations of the pass's frames and taps (not of the developer actions that
    // stand in for play), printed under `title`, and a goal when `goal` is set: none at all.
    void reportAllocations(const std::string& title, bool goal, const std::string& before) {
        const double frames = static_cast<double>(std::max<std::size_t>(1, frames_.size()));
        std::printf("  heap allocations, %s: %llu in %zu frames (%.3f a frame)\n", title.c_str(),
                    static_cast<unsigned long long>(allocations_), frames_.size(),
                    static_cast<double>(allocations_) / frames);
        if (goal) {
            char figure[64];
            std::snprintf(figure, sizeof figure, "%.3f (%llu in %zu)",
                          static_cast<double>(allocations_) / frames,
                          static_cast<unsigned long long>(allocations_), frames_.size());
            bench::recordGoal("heap allocations a frame, session " + title, figure, "0",
                              allocations_ == 0, before);
        }
        allocations_ = 0;
    }

    // The pass's figures, printed under `title`; the moments and frames start afresh.
    void report(const std::string& title, const std::string& before) {
        std::vector<double> sorted = playFrames_;
        std::sort(sorted.begin(), sorted.end());
        const double p50 = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
        const double busiest = busiest_;
        std::printf(
            "\n== Session, %s: %zu frames (%zu of play), p50 of play %.1f us, busiest %.1f us "
            "(%.1f x, %s) ==\n",
            title.c_str(), frames_.size(), playFrames_.size(), p50 * 1e6, busiest * 1e6,
            p50 > 0 ? busiest / p50 : 0.0, busiestIn_.c_str());
        for (const Moment& m : moments_)
            std::printf("  %-34s busiest frame %8.1f us  (%5.1f x p50), %d files read\n",
                        m.name.c_str(), m.busiest * 1e6, p50 > 0 ? m.busiest / p50 : 0.0,
                        m.fileReads);
        char figure[64];
        std::snprintf(figure, sizeof figure, "%.1f x (%.0f / %.0f us)",
                      p50 > 0 ? busiest / p50 : 0.0, busiest * 1e6, p50 * 1e6);
        bench::recordGoal("busiest frame / p50, session " + title, figure, "<= 3",
                          busiest <= 3.0 * p50, before);
        frames_.clear();
        playFrames_.clear();
        moments_.clear();
        busiest_ = 0;
        busiestIn_.clear();
    }

  private:
    enum class Timing { OwnFrame, WithNextFrame };

    void moment(const std::string& name, const std::function<void()>& what, int frames,
                Timing timing) {
        Moment m{name, 0, 0};
        const int readsBefore = host_.scene().resources().foregroundLoads();
        const double begin = threadSeconds();
        what();
        double last = threadSeconds() - begin;
        if (timing == Timing::OwnFrame) {
            m.busiest = last;
            keep(last, name);
            last = 0;
        }
        for (int i = 0; i < frames; ++i) {
            const double start = threadSeconds();
            counted([this] { host_.frames(1); });
            const double t = threadSeconds() - start + (i == 0 ? last : 0.0);
            last = 0;
            m.busiest = std::max(m.busiest, t);
            keep(t, name);
        }
        m.fileReads = host_.scene().resources().foregroundLoads() - readsBefore;
        moments_.push_back(m);
        after_ = "play after " + name;
        // Then play on while the game is not paused, so the median is a frame of play.
        if (!paused_ || !paused_()) play(90);
    }
    template <class Step>
    void counted(Step step) {
        const std::uint64_t before = bench::allocationCount();
        bench::countAllocationsHere(true);
        bench::traceAllocationsInFrame(true);
        step();
        bench::traceAllocationsInFrame(false);
        bench::countAllocationsHere(false);
        allocations_ += bench::allocationCount() - before;
    }

    void keep(double t, const std::string& where) {
        frames_.push_back(t);
        if (t > busiest_) {
            busiest_ = t;
            busiestIn_ = where;
        }
    }

    app::GameHost& host_;
    std::uint64_t allocations_ = 0;
    std::vector<double> frames_;
    std::vector<double> playFrames_;  // those the game was not paused in
    std::vector<Moment> moments_;
    std::function<bool()> paused_;
    std::string after_ = "the start";  // where a frame outside the moments belongs
    double busiest_ = 0;
    std::string busiestIn_;
};

// The first fish of the table the book does not have yet.
std::string lockedFish(core::GameManager& gm) {
    for (const core::Fish& fish : gm.data().fishInfoList())
        if (!fish.is_charged_fish && !fish.is_event_fish && !gm.fishLevel.contains(fish.key))
            return fish.key;
    return {};
}

// The moments every pass plays: the book, a level-up with its panel, an unlock, a breed,
// the settings.
void playMoments(Session& s, app::GameHost& host, core::GameManager& gm) {
    s.tapMoment("fish book opens", "floating_panel/top_right/fish_book");
    s.tapMoment("fish book closes", "layer_panel/fish_book/close");
    s.actionMoment("level-up (cut scene)", [&] { app::runDebugAction(gm, "level", ""); });
    // The cut scene plays out on real time; its panel follows.
    for (int i = 0; i < 600 && !s.shown("layer_panel/level_up"); ++i) s.play(1);
    s.tapMoment("level-up panel closes", "layer_panel/level_up/close");
    app::runDebugAction(gm, "coin", "");
    const std::string fish = lockedFish(gm);
    if (!fish.empty())
        s.actionMoment("unlock " + fish, [&] { app::runDebugAction(gm, "unlock", fish); });
    s.actionMoment(
        "breed", [&] { app::runDebugAction(gm, "breed", ""); }, 120);
    for (int i = 0; i < 600 && gm.isPaused(); ++i) s.play(1);
    s.tapMoment("settings open", "floating_panel/top_right/config");
    s.tapMoment("settings close", "layer_panel/config/close");
    (void)host;
}

void BM_Session(benchmark::State& state) {
    for (auto _ : state) {
        const fs::path saves = bench::uniqueTempDir();
        app::HostOptions options;
        options.headless = true;
        options.dataDir = bench::dataDir();
        options.saveDir = saves;
        auto host = std::make_unique<app::GameHost>(options);
        if (!host->start()) {
            state.SkipWithError(("the game did not start: " + host->error()).c_str());
            return;
        }
        engine::setLogLevel(spdlog::level::warn);
        core::GameManager& gm = *host->gameManager();
        Session s(*host);
        s.whilePaused([&gm] { return gm.isPaused(); });
        // The first launch: its first frame starts the game (start-up has its own goals),
        // then the cover for three seconds, then the welcome. In a real start the art is
        // read on the loaders' threads while the cover shows; headless frames pass those
        // three seconds in a few milliseconds, so the loaders get the time they have there.
        const auto started = std::chrono::steady_clock::now();
        host->frames(1);
        engine::Resources& art = host->scene().resources();
        while (art.preloadsLeft() > 0 && std::chrono::steady_clock::now() - started < kCoverTime)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double artSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("\n  the art was read in %.0f ms of the cover's %.0f%s\n", artSeconds * 1e3,
                    std::chrono::duration<double>(kCoverTime).count() * 1e3,
                    art.preloadsLeft() > 0 ? " (not all of it)" : "");
        for (int i = 0; i < 400 && !s.shown("cut_scene/intro"); ++i) s.play(1);
        s.play(220);  // the intro's button pops in after three seconds
        s.tapMoment("intro closes", "cut_scene/intro/btn");
        for (int page = 1; page <= 10 && s.shown("tutorial/start"); ++page)
            s.tapMoment("tutorial page " + std::to_string(page), "tutorial/start/btn");
        for (int i = 0; i < 120 && !s.shown("layer_panel/att"); ++i) s.play(1);
        s.tapMoment("calendar closes", "layer_panel/att/close");
        playMoments(s, *host, gm);
        s.reportAllocations("first pass", false, "");
        s.report("first pass", "358-638 x");

        bench::restartAllocationTraces();  // SQUID_SEA_TRACE_ALLOCATIONS: the warm pass's
        playMoments(s, *host, gm);
        bench::printAllocationTraces();
        s.reportAllocations("again, warm", true, "5.688 (5506 in 968)");
        s.report("again, warm", "40-49 x");

        const double begin = threadSeconds();
        host->quit();
        host->frames(1);
        std::printf("  quit                               %8.1f us\n",
                    (threadSeconds() - begin) * 1e6);
        host.reset();
        std::error_code ec;
        fs::remove_all(saves, ec);
    }
}

}  // namespace

BENCHMARK(BM_Session)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
