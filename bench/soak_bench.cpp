// The soak: the real game for hours of game time.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "avatar/mouth.hpp"
#include "avatar/squid_in_game.hpp"
#include "core/game_manager.hpp"
#include "engine/log.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene.hpp"
#include "sea_setup.hpp"
#include "world/pool.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::fishEaten;
using bench::liveFishCount;
using bench::SquidSetup;
using bench::startSea;
using bench::uniqueTempDir;

// Generation 5 on a boost that never runs out, headless, at 60 Hz frames as fast as the
// machine goes, for SQUID_SOAK_HOURS game hours (scripts/soak). Every game hour it prints
// the squid's level, the minutes the game stood paused (mostly paused: a panel left open), the live
// fish, pooled instances, heap in use, Box2D bodies and the joints that hold, meals a minute, the
// minutes without a meal, the longest the mouth stayed busy without a meal, and the slowest frame;
// at the end whether anything grew after the first hour (which fails the run).
constexpr SquidSetup kSoakSquid{"soak squid", 5, 1, 1, 0};

float soakHours() {
    const char* text = std::getenv("SQUID_SOAK_HOURS");
    return text ? std::strtof(text, nullptr) : 0.0f;
}

struct SoakHour {
    int level = 0, pausedMinutes = 0;
    int fish = 0, pooled = 0, bodies = 0, joints = 0;
    double heapMb = 0, mealsPerMinute = 0, slowestMs = 0, longestHoldS = 0;
    int hungryMinutes = 0;
};

void BM_Soak(benchmark::State& state) {
    const float hours = soakHours();
    if (!(hours > 0)) {
        state.SkipWithError("set SQUID_SOAK_HOURS (scripts/soak HOURS)");
        return;
    }
    const fs::path saveDir = uniqueTempDir();
    const auto now =
        std::chrono::sys_days{std::chrono::year{2026} / 3 / 2} + std::chrono::hours{10};
    std::string problem;
    auto host = startSea(kSoakSquid, saveDir, now, problem);
    if (!host) {
        state.SkipWithError(problem.c_str());
        return;
    }
    engine::setLogLevel(spdlog::level::warn);
    core::GameManager* gm = host->gameManager();
    if (!gm || !gm->getSquidInGame()) {
        state.SkipWithError("the game controller or the squid is missing");
        return;
    }
    engine::Scene& scene = host->scene();
    const auto* squid = dynamic_cast<const avatar::SquidInGame*>(gm->getSquidInGame());
    constexpr int kFramesPerMinute = 60 * 60;
    const int minutes = static_cast<int>(hours * 60.0f);
    std::vector<SoakHour> table;
    SoakHour hour;
    long long eatenAtHour = fishEaten(*gm);
    long long lastEaten = fishEaten(*gm);
    int heldFrames = 0;
    std::printf("\n== Soak: generation %d on a boost, %d game minutes ==\n", kSoakSquid.generation,
                minutes);
    std::printf("%5s %5s %6s %6s %7s %8s %7s %7s %10s %7s %13s %11s\n", "hour", "level", "paused",
                "fish", "pooled", "heap MB", "bodies", "joints", "meals/min", "hungry",
                "longest busy", "slowest ms");
    for (auto _ : state) {
        for (int minute = 1; minute <= minutes; ++minute) {
            const long long eatenBefore = fishEaten(*gm);
            int pausedFrames = 0;
            for (int f = 0; f < kFramesPerMinute; ++f) {
                const Clock::time_point begin = Clock::now();
                host->frames(1);
                if (gm->isPaused()) ++pausedFrames;
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
                // The first minute warms up (first loads, the catch-up).
                if (minute > 1) hour.slowestMs = std::max(hour.slowestMs, ms);
                // Stuck: reserved or holding something, with no meal, for long.
                const avatar::Mouth* mouth = squid ? squid->getMouth() : nullptr;
                const long long eaten = fishEaten(*gm);
                heldFrames =
                    mouth && !mouth->isEatable() && eaten == lastEaten ? heldFrames + 1 : 0;
                lastEaten = eaten;
                hour.longestHoldS = std::max(hour.longestHoldS, heldFrames / 60.0);
            }
            if (fishEaten(*gm) == eatenBefore) ++hour.hungryMinutes;
            // A level-up's cut scene pauses the game a few seconds; a minute spent mostly
            // paused is a game that stands still.
            if (2 * pausedFrames > kFramesPerMinute) ++hour.pausedMinutes;
            if (minute % 60 != 0 && minute != minutes) continue;
            const int span = minute % 60 == 0 ? 60 : minute % 60;
            hour.fish = liveFishCount(scene);
            hour.level = gm->getSquidGen().current_level;
            for (world::Pool* pool : scene.activeComponents<world::Pool>())
                hour.pooled += pool->totalCount();
            hour.bodies = scene.physics().box2d().GetBodyCount();
            // Joints that hold, whether in Box2D or resting as slack ropes: the count in
            // Box2D alone comes and goes with the ropes.
            hour.joints = 0;
            for (const engine::Joint2D* joint : scene.activeComponents<engine::Joint2D>())
                if (joint->isJointed()) ++hour.joints;
            hour.heapMb = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
            hour.mealsPerMinute = static_cast<double>(fishEaten(*gm) - eatenAtHour) / span;
            eatenAtHour = fishEaten(*gm);
            table.push_back(hour);
            std::printf("%5zu %5d %6d %6d %7d %8.1f %7d %7d %10.1f %7d %12.1fs %11.2f\n",
                        table.size(), hour.level, hour.pausedMinutes, hour.fish, hour.pooled,
                        hour.heapMb, hour.bodies, hour.joints, hour.mealsPerMinute,
                        hour.hungryMinutes, hour.longestHoldS, hour.slowestMs);
            std::fflush(stdout);
            hour = {};
        }
    }
    // Growth after the first hour: the last hour against the first, with some slack for
    // the sea's own ups and downs.
    if (table.size() >= 2) {
        const SoakHour& first = table.front();
        const SoakHour& last = table.back();
        const bool steady = last.pooled <= first.pooled + 20 && last.bodies <= first.bodies + 20 &&
                            last.joints <= first.joints + 20 &&
                            last.heapMb <= first.heapMb * 1.1 + 1;
        std::printf("  growth after the first hour: %s\n", steady ? "none" : "GROWING");
        state.counters["steady"] = steady ? 1 : 0;
    } else {
        state.counters["steady"] = 1;  // one hour shows no trend
    }
    int hungry = 0;
    double longestHold = 0;
    for (const SoakHour& h : table) {
        hungry += h.hungryMinutes;
        longestHold = std::max(longestHold, h.longestHoldS);
    }
    std::printf("  minutes without a meal: %d; longest the mouth was busy without a meal: %.1f s\n",
                hungry, longestHold);
    state.counters["hungry_minutes"] = hungry;
    state.counters["longest_hold_s"] = longestHold;
    host.reset();
    std::error_code ec;
    fs::remove_all(saveDir, ec);
    // A sea that grows, a squid that goes a minute without a meal, a mouth stuck on a catch
    // it never swallows, or a game that stood paused fails the run (and so the CI that
    // runs it): a large fish takes many bites, but never half a minute of them.
    constexpr double kLongBusySeconds = 30.0;
    int paused = 0;
    for (const SoakHour& h : table) paused += h.pausedMinutes;
    const char* failure = nullptr;
    if (state.counters["steady"] == 0.0)
        failure = "the sea grew";
    else if (paused > 0)
        failure = "the game stood paused";
    else if (hungry > 0)
        failure = "the squid went minutes without a meal";
    else if (longestHold > kLongBusySeconds)
        failure = "the mouth stayed busy over 30 s without a meal";
    if (failure) {
        std::printf("  SOAK FAILED: %s\n", failure);
        std::fflush(stdout);
        std::exit(1);
    }
}
}  // namespace

BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
