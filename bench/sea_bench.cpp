// The busy sea: the whole game headless, every fish of the book unlocked at its last level
// (so the zones keep the most fish the game ever keeps alive), the squid steering itself
// under a boost that never runs out, for two minutes of game time in 60 Hz frames after a
// few seconds of warm-up. Two squids: a first one (tier 1, two tentacles) and the biggest
// one (last level and tier, four mutant legs: six tentacles at full length), which can eat
// everything in the sea.
//
// Per frame it measures the wall time of GameHost::frames(1), the time Box2D spent in its
// own step (PhysicsWorld's timer), where the rest went (by the scene's frame phases), and
// the heap allocations made through operator new (counted only while measuring).
//
// Goals: the whole physics step within a tenth over Box2D's own step, in every sea; no heap
// allocation in a warm frame; the busiest frame at most three times the median; in the sea
// of a thousand fish, a frame's 99th percentile within half a millisecond.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "allocation_count.hpp"
#include "app/game_host.hpp"
#include "avatar/mouth.hpp"
#include "avatar/squid_in_game.hpp"
#include "avatar/tentacle.hpp"
#include "core/game_manager.hpp"
#include "core/progress_tables.hpp"
#include "core/squid_generation.hpp"
#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/scene.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_render.hpp"
#include "goals.hpp"
#include "sea_setup.hpp"
#include "ui/ui_manager.hpp"
#include "world/pool.hpp"
#include "world/zone.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kWarmUpSeconds = 5.0f;
// SQUID_SEA_SECONDS shortens the measured run, e.g. for a run under callgrind.
float measuredSeconds() {
    const char* text = std::getenv("SQUID_SEA_SECONDS");
    const float seconds = text ? std::strtof(text, nullptr) : 0.0f;
    return seconds > 0.0f ? seconds : 120.0f;
}

// ---- Where a frame's time goes -------------------------------------------------------------

// Spans of a frame, each ending at a mark: the scene's phase hooks (ours run after the
// interface's), the probe's fixedUpdate (kept last in tree order, so it runs just before
// the physics step) and the return from GameHost::frames.
enum Span : std::size_t {
    kInput,        // the host's start of a frame and the Input hooks (the interface's)
    kFixedUpdate,  // frame start and snapshot, then every component's fixedUpdate
    kPhysicsStep,  // the physics world's step (Box2D in it) and the fixed-step routines
    kUpdate,       // every component's update
    kRoutines,     // step routines and tweens
    kLateUpdate,   // lateUpdate (the follow camera)
    kEndOfFrame,   // deferred destroys and the host's own work after the frame
    kSpanCount
};
constexpr std::array<const char*, kSpanCount> kSpanNames{
    "input (host + interface)",
    "fixedUpdate",
    "physics step (outside Box2D) + fixed routines",
    "update",
    "routines + tweens",
    "lateUpdate",
    "destroys + host"};

struct SpanClock {
    Clock::time_point last;
    std::array<double, kSpanCount> seconds{};
    std::array<std::uint64_t, kSpanCount> allocations{};
    std::uint64_t lastAllocations = 0;

    void start() {
        last = Clock::now();
        lastAllocations = bench::allocationCount();
    }
    void mark(Span span) {
        const Clock::time_point now = Clock::now();
        seconds[span] += std::chrono::duration<double>(now - last).count();
        last = now;
        const std::uint64_t a = bench::allocationCount();
        allocations[span] += a - lastAllocations;
        lastAllocations = a;
    }
};

// Marks the end of the fixedUpdate span from inside the fixed step.
class SpanProbe final : public engine::Component {
  public:
    SpanClock* spans = nullptr;
    void fixedUpdate() override {
        if (spans) spans->mark(kFixedUpdate);
    }
};

// ---- The sea and its squid -----------------------------------------------------------------

using bench::dataDir;
using bench::fishEaten;
using bench::liveFishCount;
using bench::SquidSetup;
using bench::startSea;
using bench::threadSeconds;
using bench::uniqueTempDir;

constexpr SquidSetup kFirstSquid{"first squid", 1, 1, 1, 0};
constexpr SquidSetup kTopSquid{"top squid", 10, 10, 5, 4};

// One measured frame, under a name of its own so a profiler can collect only these, e.g.
// valgrind --tool=callgrind --toggle-collect='*measuredFrame*'.
[[gnu::noinline]] void measuredFrame(app::GameHost& host) {
    host.frames(1);
}

double microseconds(double seconds) {
    return seconds * 1e6;
}

struct FrameRecord {
    double wall = 0;     // GameHost::frames(1)
    double cpu = 0;      // this thread's processor time in it
    double box2d = 0;    // inside b2World::Step
    double physics = 0;  // the whole PhysicsWorld::step, Box2D in it
    std::uint64_t allocations = 0;
    int fileLoads = 0;  // sprites, templates and texts read for the first time
};

struct Distribution {
    double mean = 0, p50 = 0, p99 = 0, max = 0;
};

Distribution distribution(std::vector<double> values) {
    Distribution d;
    if (values.empty()) return d;
    std::sort(values.begin(), values.end());
    const auto at = [&values](double p) {
        return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
    };
    for (double v : values) d.mean += v;
    d.mean /= static_cast<double>(values.size());
    d.p50 = at(0.50);
    d.p99 = at(0.99);
    d.max = values.back();
    return d;
}

template <class Field>
std::vector<double> column(const std::vector<FrameRecord>& frames, std::size_t from, Field field) {
    std::vector<double> out;
    out.reserve(frames.size() - from);
    for (std::size_t i = from; i < frames.size(); ++i) out.push_back(field(frames[i]));
    return out;
}

// The interface drawn after each frame, as the window draws it (through a back end that
// draws nothing, so only the interface's own work counts): its time, the texts it had to
// render anew and what it allocated, apart for frames where no text changed.
struct InterfaceDraw {
    double seconds = 0;
    std::uint64_t textRenders = 0;
    int framesRenderingText = 0;
    std::uint64_t quietAllocations = 0;  // in frames that rendered no text
    int quietFrames = 0;
};

struct Run {
    std::vector<FrameRecord> frames;
    InterfaceDraw ui;
    SpanClock spans;
    int fishAtStart = 0, fishMin = 1 << 30, fishMax = 0, fishSamples = 0;
    double fishSum = 0;
    long long eaten = 0;
    std::uint64_t bytes = 0;
    engine::PhysicsWorld::StepTimes physics;  // summed over the measured frames
};

engine::PhysicsWorld::StepTimes difference(const engine::PhysicsWorld::StepTimes& a,
                                           const engine::PhysicsWorld::StepTimes& b) {
    engine::PhysicsWorld::StepTimes d;
    d.whole = a.whole - b.whole;
    d.prepare = a.prepare - b.prepare;
    d.placing = a.placing - b.placing;
    d.box2d = a.box2d - b.box2d;
    d.writeBack = a.writeBack - b.writeBack;
    d.triggers = a.triggers - b.triggers;
    return d;
}

// The whole physics step against Box2D's work in it, printed with the layer's parts a
// frame, and kept as a goal: the layer costs at most a tenth of Box2D. Box2D's work is its
// step and its placing of the bodies the layer places instead of moving (fish): that used
// to be the step's own sweep of those bodies, and is Box2D's code either way.
void reportPhysicsLayer(const Run& run, const std::string& name, const std::string& before) {
    const engine::PhysicsWorld::StepTimes& t = run.physics;
    const double n = static_cast<double>(std::max<std::size_t>(1, run.frames.size()));
    const double box2d = t.box2d + t.placing;
    const double ratio = box2d > 0 ? t.whole / box2d : 0.0;
    std::printf(
        "  physics step       %.1f us a frame, %.3f x Box2D's %.1f us (step %.1f, placing "
        "%.1f; %.3f x the step alone): joints and poses in %.1f, write-back %.1f, triggers "
        "%.1f\n",
        microseconds(t.whole / n), ratio, microseconds(box2d / n), microseconds(t.box2d / n),
        microseconds(t.placing / n), t.box2d > 0 ? t.whole / t.box2d : 0.0,
        microseconds(t.prepare / n), microseconds(t.writeBack / n), microseconds(t.triggers / n));
    char figure[64];
    std::snprintf(figure, sizeof figure, "%.3f (%.1f / %.1f us)", ratio, microseconds(t.whole / n),
                  microseconds(box2d / n));
    bench::recordGoal("whole physics step / Box2D's work, " + name, figure, "<= 1.10",
                      ratio <= 1.10, before);
}

void report(benchmark::State& state, const SquidSetup& setup, const Run& run,
            const core::GameManager& gm, engine::PhysicsWorld& physics, float measured) {
    const std::vector<FrameRecord>& f = run.frames;
    const auto n = static_cast<double>(f.size());
    const std::size_t half = f.size() / 2;
    const auto wall = [](const FrameRecord& r) { return r.wall; };
    const Distribution frame = distribution(column(f, 0, wall));
    const Distribution secondHalf = distribution(column(f, half, wall));
    const Distribution cpu = distribution(column(f, 0, [](const FrameRecord& r) { return r.cpu; }));
    double total = 0, box2d = 0;
    std::uint64_t allocations = 0, lateAllocations = 0;
    int framesAllocating = 0, loads = 0, framesLoading = 0;
    std::size_t worst = 0, busiest = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        total += f[i].wall;
        box2d += f[i].box2d;
        allocations += f[i].allocations;
        if (i >= half) lateAllocations += f[i].allocations;
        framesAllocating += f[i].allocations > 0 ? 1 : 0;
        loads += f[i].fileLoads;
        framesLoading += f[i].fileLoads > 0 ? 1 : 0;
        if (f[i].wall > f[worst].wall) worst = i;
        if (f[i].cpu > f[busiest].cpu) busiest = i;
    }
    const double own = total - box2d;
    const double lateFrames = static_cast<double>(f.size() - half);
    const double fishMean = run.fishSamples > 0 ? run.fishSum / run.fishSamples : 0.0;
    const double eatenPerMinute = static_cast<double>(run.eaten) / (measured / 60.0);

    state.counters["fish"] = fishMean;
    state.counters["mean_us"] = microseconds(frame.mean);
    state.counters["p50_us"] = microseconds(frame.p50);
    state.counters["p99_us"] = microseconds(frame.p99);
    state.counters["max_us"] = microseconds(frame.max);
    state.counters["box2d_share"] = box2d / total;
    state.counters["own_per_box2d"] = box2d > 0 ? own / box2d : 0.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["warm_allocs_per_frame"] = static_cast<double>(lateAllocations) / lateFrames;
    state.counters["eaten_per_min"] = eatenPerMinute;

    const b2World& world = physics.box2d();
    const core::SquidGeneration& squid = const_cast<core::GameManager&>(gm).getSquidGen();
    int tentacles = 0, tentacleUnits = 0;
    if (const auto* avatar = dynamic_cast<const avatar::SquidInGame*>(gm.getSquidInGame()))
        for (const auto& tentacle : avatar->getTentacleList())
            if (tentacle) {
                ++tentacles;
                tentacleUnits = std::max(tentacleUnits, tentacle->chain().unitCount());
            }
    const auto describe = [&f](std::size_t i) {
        std::printf(
            "#%zu: %.1f us (%.1f us on the processor), %.1f us in Box2D, %llu "
            "allocations, %d file loads\n",
            i, microseconds(f[i].wall), microseconds(f[i].cpu), microseconds(f[i].box2d),
            static_cast<unsigned long long>(f[i].allocations), f[i].fileLoads);
    };

    std::printf("\n== Busy sea, %s: generation %d, level %d, tier %d, %d mutant legs ==\n",
                setup.name, setup.generation, setup.level, setup.tier, setup.mutantLegs);
    std::printf("  %zu frames at 60 Hz (%.0f s of game time) after %.0f s of warm-up\n", f.size(),
                static_cast<double>(measured), static_cast<double>(kWarmUpSeconds));
    std::printf("  live fish          %.1f mean (%d ... %d; %d after the catch-up)\n", fishMean,
                run.fishMin, run.fishMax, run.fishAtStart);
    std::printf("  Box2D world        %d bodies, %d joints, %d contacts at the end\n",
                world.GetBodyCount(), world.GetJointCount(), world.GetContactCount());
    std::printf(
        "  squid at the end   level %d, tier %d, %d tentacles of up to %d units; %lld "
        "fish eaten (%.1f a minute)\n",
        squid.current_level, squid.current_tier, tentacles, tentacleUnits, run.eaten,
        eatenPerMinute);
    std::printf("  frame              mean %6.1f us   p50 %6.1f us   p99 %6.1f us   max %7.1f us\n",
                microseconds(frame.mean), microseconds(frame.p50), microseconds(frame.p99),
                microseconds(frame.max));
    std::printf("  second half        mean %6.1f us   p50 %6.1f us   p99 %6.1f us   max %7.1f us\n",
                microseconds(secondHalf.mean), microseconds(secondHalf.p50),
                microseconds(secondHalf.p99), microseconds(secondHalf.max));
    std::printf("  processor time     mean %6.1f us   p50 %6.1f us   p99 %6.1f us   max %7.1f us\n",
                microseconds(cpu.mean), microseconds(cpu.p50), microseconds(cpu.p99),
                microseconds(cpu.max));
    std::printf("  slowest frame      ");
    describe(worst);
    if (busiest != worst) {
        std::printf("  busiest frame      ");
        describe(busiest);
    }
    std::printf("  first-time loads   %d files in %d frames\n", loads, framesLoading);
    std::printf("  pools at the end  ");
    for (world::Pool* pool :
         const_cast<core::GameManager&>(gm).scene().activeComponents<world::Pool>())
        std::printf(" %s %d (%d out);", pool->gameObject().name().c_str(), pool->totalCount(),
                    pool->handedOutCount());
    std::printf("\n");
    std::printf("  Box2D step         %6.1f us a frame, %4.1f %% of the frame\n",
                microseconds(box2d / n), 100.0 * box2d / total);
    std::printf("  game's own work    %6.1f us a frame, %.2f x the Box2D step\n",
                microseconds(own / n), box2d > 0 ? own / box2d : 0.0);
    std::printf("  where the frame goes                           us/frame  allocations/frame\n");
    for (std::size_t s = 0; s < kSpanCount; ++s) {
        const double seconds = run.spans.seconds[s] - (s == kPhysicsStep ? box2d : 0.0);
        std::printf("    %-46s %6.1f  %6.2f\n", kSpanNames[s], microseconds(seconds / n),
                    static_cast<double>(run.spans.allocations[s]) / n);
    }
    std::printf("    %-46s %6.1f\n", "Box2D step", microseconds(box2d / n));
    const InterfaceDraw& ui = run.ui;
    const double inputShare = run.spans.seconds[kInput] / n;
    std::printf(
        "  interface          input %.1f us + drawing %.1f us a frame; %.3f text renders a "
        "frame (in %d frames); %.2f allocations a frame in the %d frames without a new text\n",
        microseconds(inputShare), microseconds(ui.seconds / n),
        static_cast<double>(ui.textRenders) / n, ui.framesRenderingText,
        ui.quietFrames > 0 ? static_cast<double>(ui.quietAllocations) / ui.quietFrames : 0.0,
        ui.quietFrames);
    state.counters["ui_draw_us"] = microseconds(ui.seconds / n);
    state.counters["ui_quiet_allocs"] =
        ui.quietFrames > 0 ? static_cast<double>(ui.quietAllocations) / ui.quietFrames : 0.0;
    std::printf(
        "  heap allocations   %.2f a frame, %.2f in the second half; %.1f %% of frames "
        "allocate; %.0f bytes a frame\n",
        static_cast<double>(allocations) / n, static_cast<double>(lateAllocations) / lateFrames,
        100.0 * framesAllocating / n, static_cast<double>(run.bytes) / n);
    {
        char figure[64];
        std::snprintf(figure, sizeof figure, "%.3f (%llu in %.0f)",
                      static_cast<double>(lateAllocations) / lateFrames,
                      static_cast<unsigned long long>(lateAllocations), lateFrames);
        const bool top = setup.level == kTopSquid.level;
        bench::recordGoal(std::string("heap allocations a warm frame, ") + setup.name, figure, "0",
                          lateAllocations == 0, top ? "0.007-0.019" : "0.015");
        // On the processor: a frame that waited for the machine is not slow itself.
        std::snprintf(figure, sizeof figure, "%.1f x (%.0f / %.0f us)", cpu.max / cpu.p50,
                      microseconds(cpu.max), microseconds(cpu.p50));
        bench::recordGoal(std::string("slowest frame after warm-up / p50, ") + setup.name, figure,
                          "<= 3", cpu.max <= 3.0 * cpu.p50, top ? "3.0-3.3 x" : "4.1-5.3 x");
    }
    reportPhysicsLayer(run, setup.name, setup.level == kTopSquid.level ? "1.14" : "1.20");
    std::fflush(stdout);
}

void drawInterface(InterfaceDraw& ui, engine::Scene& scene, engine::RenderBackend& backend) {
    const std::uint64_t rendersBefore = engine::Text::totalRenders();
    const std::uint64_t allocationsBefore = bench::allocationCount();
    const Clock::time_point begin = Clock::now();
    engine::drawUi(scene, backend);
    ui.seconds += std::chrono::duration<double>(Clock::now() - begin).count();
    const std::uint64_t renders = engine::Text::totalRenders() - rendersBefore;
    const std::uint64_t allocations = bench::allocationCount() - allocationsBefore;
    ui.textRenders += renders;
    if (renders > 0) {
        ++ui.framesRenderingText;
    } else {
        ui.quietAllocations += allocations;
        ++ui.quietFrames;
    }
}

void sampleFish(Run& run, engine::Scene& scene) {
    const int fish = liveFishCount(scene);
    run.fishMin = std::min(run.fishMin, fish);
    run.fishMax = std::max(run.fishMax, fish);
    run.fishSum += fish;
    ++run.fishSamples;
}

// Keeps at least `target` fish alive, spawning more of the open-water kinds the book has
// through the zones' reachable areas, as the zones themselves would with higher targets.
void topUpFish(core::GameManager& gm, engine::Scene& scene, int target) {
    int live = liveFishCount(scene);
    if (live >= target) return;
    std::vector<core::ZoneArea*> areas;
    for (world::Zone* zone : scene.activeComponents<world::Zone>())
        for (core::ZoneArea& area : zone->zoneAreas)
            if (area.isUsable() && !area.inactive && !area.isGround && gm.isAreaReachable(area))
                areas.push_back(&area);
    std::vector<const core::Fish*> kinds;
    for (const core::Fish& fish : gm.data().fishInfoList())
        if (!fish.is_ground && !fish.is_event_fish && !fish.is_charged_fish &&
            gm.fishLevel.contains(fish.key))
            kinds.push_back(&fish);
    if (areas.empty() || kinds.empty()) return;
    static std::size_t turn = 0;
    for (int tries = 0; live < target && tries < 4 * target; ++tries, ++turn) {
        core::ZoneArea& area = *areas[turn % areas.size()];
        const core::Fish& fish = *kinds[(turn / areas.size()) % kinds.size()];
        if (!area.takesFishLevel(fish.level)) continue;
        live += gm.makeFish(fish.key, 1, area);
    }
}

// Frame cost against live fish, from the runs with a fish count: (mean live fish, mean
// processor time of a frame).
std::vector<std::pair<double, double>>& fishScaling() {
    static std::vector<std::pair<double, double>> points;
    return points;
}
constexpr int kMostFish = 1000;

double fishMean(const Run& run) {
    return run.fishSamples > 0 ? run.fishSum / run.fishSamples : 0.0;
}

// The fish-count figures before the fish were placed instead of moved: this benchmark's
// own on the build before (processor time), except a thousand fish's p99 and the ratios
// at 500 and 1000, which are the figures the work started from.
struct SeaBefore {
    const char* ratio;
    const char* p99;
    const char* perFish;  // from the next smaller sea
};
const SeaBefore& seaBefore(int count) {
    static const SeaBefore none{"", "", ""};
    static const std::pair<int, SeaBefore> table[] = {
        {50, {"1.12", "190 us", ""}},
        {100, {"1.14", "200 us", "0.131 us"}},
        {250, {"1.18", "270 us", "0.340 us"}},
        {500, {"1.26", "413 us", "0.458 us"}},
        {kMostFish, {"1.28", "860-990 us", "0.547 us"}},
    };
    for (const auto& [n, b] : table)
        if (n == count) return b;
    return none;
}

// One line a fish count: the frame's processor time (mean, p50, p99), Box2D's part, the
// physics layer against Box2D, and the cost a fish from the next smaller sea. Goals: p99 at
// the largest sea, and the layer within a tenth of Box2D at every size.
void reportScaling(benchmark::State& state, const Run& run) {
    const auto cpu = [](const FrameRecord& r) { return r.cpu; };
    const Distribution d = distribution(column(run.frames, 0, cpu));
    const double fish = fishMean(run);
    state.counters["fish"] = fish;
    state.counters["cpu_mean_us"] = microseconds(d.mean);
    state.counters["cpu_p50_us"] = microseconds(d.p50);
    state.counters["cpu_p99_us"] = microseconds(d.p99);
    auto& points = fishScaling();
    const double perFish = points.empty() ? 0.0
                                          : (d.mean - points.back().second) /
                                                std::max(1.0, fish - points.back().first);
    points.emplace_back(fish, d.mean);
    double box2d = 0;
    for (const FrameRecord& r : run.frames) box2d += r.box2d;
    box2d /= static_cast<double>(std::max<std::size_t>(1, run.frames.size()));
    std::printf(
        "  %6.0f live fish: frame %6.1f us mean, %6.1f us p50, %6.1f us p99 (processor), "
        "%6.1f us in Box2D; %.3f us a fish from the sea before\n",
        fish, microseconds(d.mean), microseconds(d.p50), microseconds(d.p99), microseconds(box2d),
        microseconds(perFish));
    char name[32];
    std::snprintf(name, sizeof name, "%.0f fish", fish);
    const int count = static_cast<int>(state.range(0));
    const SeaBefore& before = seaBefore(count);
    reportPhysicsLayer(run, name, before.ratio);
    char figure[64];
    std::snprintf(figure, sizeof figure, "%.0f us", microseconds(d.p99));
    if (count == kMostFish)
        bench::recordGoal("frame p99 (processor) at 1000 fish", figure, "<= 500 us",
                          d.p99 <= 0.0005, before.p99);
    else
        bench::recordFigure(std::string("frame p99 (processor), ") + name, figure, before.p99);
    if (points.size() < 2) return;
    std::snprintf(figure, sizeof figure, "%.3f us (mean)", microseconds(perFish));
    char measure[64];
    std::snprintf(measure, sizeof measure, "frame cost a fish, %.0f to %.0f fish",
                  points[points.size() - 2].first, fish);
    bench::recordFigure(measure, figure, before.perFish);
}

// What saveData costs the main thread in the busy sea: the snapshot of the records, with
// the write left to the store's thread (waited for outside the timing).
void reportSave(core::GameManager& gm) {
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        gm.waitForSave();
        const Clock::time_point begin = Clock::now();
        gm.saveData();
        times.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    gm.waitForSave();
    // Waiting for the write as well: what the main thread paid when it wrote the file.
    std::vector<double> whole;
    for (int i = 0; i < 21; ++i) {
        const Clock::time_point begin = Clock::now();
        gm.saveData();
        gm.waitForSave();
        whole.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    const Distribution d = distribution(times);
    std::printf(
        "  saveData           %.3f ms p50, %.3f ms max on the main thread; %.3f ms p50 with the "
        "write\n",
        d.p50 * 1e3, d.max * 1e3, distribution(whole).p50 * 1e3);
    char figure[64];
    std::snprintf(figure, sizeof figure, "%.3f ms p50", d.p50 * 1e3);
    bench::recordGoal("saveData on the main thread", figure, "<= 0.2 ms", d.p50 <= 0.0002);
}

void BM_BusySea(benchmark::State& state, const SquidSetup& setup) {
    const fs::path saveDir = uniqueTempDir();
    const auto now =
        std::chrono::sys_days{std::chrono::year{2026} / 3 / 2} + std::chrono::hours{10};
    std::string problem;
    auto host = startSea(setup, saveDir, now, problem);
    const auto finish = [&] {
        host.reset();
        std::error_code ec;
        fs::remove_all(saveDir, ec);
    };
    if (!host) {
        state.SkipWithError(problem.c_str());
        finish();
        return;
    }
    core::GameManager* gm = host->gameManager();
    if (!gm || !gm->isInit() || !gm->getSquidInGame()) {
        state.SkipWithError("the game controller or the squid is missing");
        finish();
        return;
    }
    // The game's informational lines would flood the table; warnings still show.
    engine::setLogLevel(spdlog::level::warn);
    engine::Scene& scene = host->scene();
    engine::PhysicsWorld& physics = scene.physics();

    // With a fish count, the sea is kept at least that full, in a shorter run.
    const int fishTarget = static_cast<int>(state.range(0));
    const float measured = fishTarget > 0 ? std::min(measuredSeconds(), 20.0f) : measuredSeconds();
    if (fishTarget > 0) topUpFish(*gm, scene, fishTarget);
    const auto frameCount = static_cast<std::size_t>(measured * 60.0f);
    Run run;
    run.fishAtStart = liveFishCount(scene);
    run.frames.reserve(frameCount);
    host->advance(kWarmUpSeconds);

    engine::GameObject& probe = scene.createObject("bench_span_probe");
    probe.add<SpanProbe>().spans = &run.spans;
    SpanClock& spans = run.spans;
    scene.addPhaseHook(engine::FramePhase::Input, [&spans] { spans.mark(kInput); });
    scene.addPhaseHook(engine::FramePhase::AfterFixedStep, [&spans] { spans.mark(kPhysicsStep); });
    scene.addPhaseHook(engine::FramePhase::AfterUpdate, [&spans] { spans.mark(kUpdate); });
    scene.addPhaseHook(engine::FramePhase::Tweens, [&spans] { spans.mark(kRoutines); });
    scene.addPhaseHook(engine::FramePhase::AfterLateUpdate, [&spans] { spans.mark(kLateUpdate); });

    engine::NullRenderBackend uiBackend(scene.screenSize());
    drawInterface(run.ui, scene, uiBackend);  // texts of the start-up rendered once
    run.ui = {};
    const long long eatenBefore = fishEaten(*gm);
    bench::clearAllocatedBytes();
    const engine::PhysicsWorld::StepTimes physicsBefore = physics.stepTimes();
    for (auto _ : state) {
        bench::countAllocationsHere(true);
        for (std::size_t i = 0; i < frameCount; ++i) {
            if (i == frameCount / 2)
                bench::restartAllocationTraces();  // traces of warm frames only
            // Objects made since (pooled spawns, floating texts) would otherwise follow it.
            probe.setAsLastSibling();
            FrameRecord record;
            const std::uint64_t allocationsBefore = bench::allocationCount();
            const double box2dBefore = physics.totalStepSeconds();
            const double wholeBefore = physics.stepTimes().whole;
            const int loadsBefore = scene.resources().foregroundLoads();
            spans.start();
            const double cpuBegin = threadSeconds();
            const Clock::time_point begin = Clock::now();
            bench::traceAllocationsInFrame(true);
            measuredFrame(*host);
            bench::traceAllocationsInFrame(false);
            const Clock::time_point end = Clock::now();
            record.cpu = threadSeconds() - cpuBegin;
            spans.mark(kEndOfFrame);
            record.wall = std::chrono::duration<double>(end - begin).count();
            record.box2d = physics.totalStepSeconds() - box2dBefore;
            record.physics = physics.stepTimes().whole - wholeBefore;
            record.allocations = bench::allocationCount() - allocationsBefore;
            record.fileLoads = scene.resources().foregroundLoads() - loadsBefore;
            run.frames.push_back(record);
            drawInterface(run.ui, scene, uiBackend);
            // Counted outside the timed frame, once a second of game time.
            if (i % 60 == 0) {
                bench::countAllocationsHere(false);
                if (fishTarget > 0) topUpFish(*gm, scene, fishTarget);
                sampleFish(run, scene);
                bench::countAllocationsHere(true);
            }
        }
        bench::countAllocationsHere(false);
    }
    bench::printAllocationTraces();
    run.physics = difference(physics.stepTimes(), physicsBefore);
    run.eaten = fishEaten(*gm) - eatenBefore;
    if (gm->isPaused()) {
        // A paused sea costs nothing: its figures would say nothing about play.
        state.SkipWithError("the game was paused: something opened a panel");
        finish();
        return;
    }
    run.bytes = bench::allocatedBytes();
    if (fishTarget > 0)
        reportScaling(state, run);
    else
        report(state, setup, run, *gm, physics, measured);
    if (fishTarget == 0 && setup.level == kTopSquid.level) reportSave(*gm);
    finish();
}

// The heads-up display's once-a-second refreshes (the boost button, the running-boost
// indicator, the badges), with nothing changed and with the cool-down ticking; and what
// a meal refreshes (weight and coins).
void BM_HudRefresh(benchmark::State& state, bool ticking) {
    const fs::path saveDir = uniqueTempDir();
    app::HostOptions options;
    options.headless = true;
    options.dataDir = dataDir();
    options.saveDir = saveDir;
    auto host = std::make_unique<app::GameHost>(options);
    if (!host->start()) {
        state.SkipWithError(("the game did not start: " + host->error()).c_str());
        return;
    }
    engine::setLogLevel(spdlog::level::warn);
    host->advance(3.5f);
    core::GameManager* gm = host->gameManager();
    ui::UIManager* um = host->uiManager();
    core::SquidGeneration& squid = gm->getSquidGen();
    squid.left_ads_buff_cool_time = 3600.0f;
    const std::uint64_t before = bench::allocationCount();
    bench::countAllocationsHere(true);
    for (auto _ : state) {
        if (ticking) squid.left_ads_buff_cool_time -= 1.0f;
        um->refreshBoostBtn();
        um->refreshAdsOkBtnText(false);
        um->refreshBuff();
        if (ticking) {
            squid.current_exp += 0.1f;
            squid.current_coin += 1;
            um->refreshTopExp();
            um->refreshTopCoin();
        }
    }
    bench::countAllocationsHere(false);
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before), benchmark::Counter::kAvgIterations);
    host.reset();
    std::error_code ec;
    fs::remove_all(saveDir, ec);
}

}  // namespace

BENCHMARK_CAPTURE(BM_HudRefresh, nothing_changed, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HudRefresh, cool_down_meal_and_coin, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusySea, first_squid, kFirstSquid)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_BusySea, top_squid, kTopSquid)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The top squid in seas kept at a number of live fish.
BENCHMARK_CAPTURE(BM_BusySea, fish, kTopSquid)
    ->ArgName("count")
    ->Arg(50)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(kMostFish)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
