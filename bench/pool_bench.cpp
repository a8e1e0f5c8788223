// Showing many drops at once: each one is taken from its pool and given a fade and a rise
// (the tweens of a floating number, whose earlier ones are killed first), and all are
// given back at the end. The cost a drop must not grow with the drops already out.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "goals.hpp"
#include "world/pool_manager.hpp"
#include "world/register_world.hpp"

namespace {

namespace fs = std::filesystem;

// Seconds a drop, by the number shown.
std::map<int, double>& secondsADrop() {
    static std::map<int, double> byCount;
    return byCount;
}

double showAndGiveBack(int count) {
    auto resources = std::make_shared<engine::Resources>(fs::path(SQUID_SOURCE_DIR) / "data");
    resources->putTemplate("Bench/drop", {{"name", "drop"}});
    engine::Scene scene(resources);
    world::registerWorldComponents(scene.registry());
    scene.createObject("PoolManager").add<world::PoolManager>();
    const engine::Template& templ = *resources->templ("Bench/drop");
    engine::TweenManager& tweens = scene.tweens();
    std::vector<engine::GameObject*> shown;
    shown.reserve(static_cast<std::size_t>(count));
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* obj = world::PoolManager::Spawn(templ, {0.0f, 0.0f}, 0.0f, nullptr);
        tweens.killAll(*obj);
        tweens.localMove(*obj, {0.0f, 1.0f}, 1.0f).relative();
        tweens.scale(*obj, 1.2f, 0.5f);
        shown.push_back(obj);
    }
    for (engine::GameObject* obj : shown) world::PoolManager::Despawn(*obj);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_ShowManyDrops(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) seconds = showAndGiveBack(count);
    const double each = seconds / count;
    state.counters["us_a_drop"] = each * 1e6;
    std::printf("  %6d drops shown and given back: %.3f s, %.2f us a drop\n", count, seconds,
                each * 1e6);
    auto& byCount = secondsADrop();
    byCount[count] = each;
    if (byCount.size() < 2) return;
    const auto& [fewest, fewestEach] = *byCount.begin();
    const auto& [most, mostEach] = *byCount.rbegin();
    char measure[96], figure[64];
    std::snprintf(measure, sizeof measure, "cost a drop with %dk out / with %dk out", most / 1000,
                  fewest / 1000);
    std::snprintf(figure, sizeof figure, "%.2f (%.2f / %.2f us)", mostEach / fewestEach,
                  mostEach * 1e6, fewestEach * 1e6);
    bench::recordGoal(measure, figure, "<= 1.5", mostEach <= 1.5 * fewestEach, "8.2 (422 / 51 us)");
}

}  // namespace

BENCHMARK(BM_ShowManyDrops)
    ->Arg(3000)
    ->Arg(30000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
