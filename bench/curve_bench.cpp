// The cost of drawing the squid's legs as curves: the drawing step of every leg of the top
// squid (six tentacles of 16 units and a tip), on a swinging chain that must be smoothed
// again every frame and on a chain hanging still, which only compares its points.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "avatar/curved_line_point.hpp"
#include "avatar/curved_line_renderer.hpp"
#include "avatar/line_smoother.hpp"
#include "engine/game_object.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/polyline.hpp"
#include "engine/scene.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr int kLegs = 6;
constexpr int kPoints = 17;

struct Legs {
    engine::Scene scene;
    std::vector<avatar::CurvedLineRenderer*> curves;
    std::vector<GameObject*> units;

    Legs() {
        for (int leg = 0; leg < kLegs; ++leg) {
            GameObject& obj = scene.createObject("leg");
            obj.add<engine::LineRenderer>();
            obj.add<engine::LineRenderer>();
            auto& clr = obj.add<avatar::CurvedLineRenderer>();
            clr.outlineWidth = 0.035f;
            for (int k = 0; k < kPoints; ++k) {
                GameObject& unit = scene.createObject("unit", &obj);
                unit.add<avatar::CurvedLinePoint>();
                unit.setPosition({static_cast<float>(leg), -0.4f * static_cast<float>(k)});
                units.push_back(&unit);
            }
            clr.init();
            curves.push_back(&clr);
        }
    }
    // Every unit sways a little, as a swimming squid's legs do.
    void sway(int frame) {
        for (std::size_t i = 0; i < units.size(); ++i) {
            const float phase = 0.1f * static_cast<float>(frame) + static_cast<float>(i);
            units[i]->setPosition(units[i]->position() + Vec2{0.01f * std::sin(phase), 0.0f});
        }
    }
    void draw() {
        for (auto* clr : curves) clr->lateUpdate();
    }
};

void BM_CurvesOfSwingingLegs(benchmark::State& state) {
    Legs legs;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        legs.sway(++frame);
        state.ResumeTiming();
        legs.draw();
    }
    state.SetItemsProcessed(state.iterations() * kLegs);
}
BENCHMARK(BM_CurvesOfSwingingLegs);

void BM_CurvesOfStillLegs(benchmark::State& state) {
    Legs legs;
    legs.draw();
    for (auto _ : state) legs.draw();
    state.SetItemsProcessed(state.iterations() * kLegs);
}
BENCHMARK(BM_CurvesOfStillLegs);

void BM_SmoothLine(benchmark::State& state) {
    std::vector<Vec2> chain;
    for (int k = 0; k < kPoints; ++k)
        chain.push_back(
            {0.1f * std::sin(0.5f * static_cast<float>(k)), -0.4f * static_cast<float>(k)});
    avatar::LineSmoother smoother;
    std::vector<Vec2> out;
    for (auto _ : state) {
        smoother.smoothLine(chain, 0.15f, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmoothLine);

// One tentacle's stroke as the window draws it: the smoothed line of a swinging top-squid
// tentacle in screen pixels, tapered, with round ends and soft edges.
void BM_TentacleStroke(benchmark::State& state) {
    std::vector<Vec2> chain;
    for (int k = 0; k < kPoints; ++k)
        chain.push_back(
            {0.6f * std::sin(0.5f * static_cast<float>(k)), -0.4f * static_cast<float>(k)});
    std::vector<Vec2> smooth;
    avatar::LineSmoother().smoothLine(chain, 0.15f, smooth);
    for (Vec2& p : smooth) p = p * 100.0f;  // a hundred pixels a unit
    engine::PolylineMesh mesh;
    for (auto _ : state) {
        engine::buildPolylineMesh(smooth, 20.0f, 8.0f, 1.2f, engine::LineCap::Round, mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(mesh.indices.size() / 3);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TentacleStroke);

}  // namespace
