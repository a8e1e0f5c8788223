// The cost of an interface frame drawn through the software back end: 300 elements in 60
// rows (a sliced background, an icon, a badge, a fixed name and a value that changes once a
// second), as a long list or a busy heads-up display would have. Counters: text renders per
// frame once warm (only the changed texts should render) and draw calls per frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/software_canvas.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_render.hpp"

namespace {

using nlohmann::json;

constexpr int kRows = 60;  // five elements each

json rowTree(int index) {
    const int column = index % 2;
    const int line = index / 2;
    const auto rect = [](json fields) {
        fields["type"] = "RectTransform";
        return fields;
    };
    const auto child = [&](const char* name, json r, json graphic) {
        return json{{"name", name}, {"components", json::array({rect(std::move(r)), graphic})}};
    };
    return {{"name", "row" + std::to_string(index)},
            {"components",
             json::array({rect({{"anchors", "top-left"},
                                {"pivot", {0, 1}},
                                {"size", {520, 60}},
                                {"anchoredPosition", {20 + column * 540, -16 - line * 63}}}),
                          {{"type", "Image"},
                           {"sprite", "Img/UI/row"},
                           {"border", 30},
                           {"borderScale", 0.5}}})},
            {"children",
             json::array({
                 child("icon",
                       {{"anchors", "left"},
                        {"pivot", {0, 0.5}},
                        {"size", {70, 46}},
                        {"anchoredPosition", {10, 0}}},
                       {{"type", "Image"}, {"sprite", "Img/UI/icon_fish"}}),
                 child("name",
                       {{"anchors", "stretch"}, {"offsetMin", {90, 0}}, {"offsetMax", {-260, 0}}},
                       {{"type", "Text"},
                        {"text", engine::format("Fish {0}", index + 1)},
                        {"fontSize", 34},
                        {"align", "left"},
                        {"color", "#1e4a5c"}}),
                 child("value",
                       {{"anchors", "right"},
                        {"pivot", {1, 0.5}},
                        {"size", {170, 50}},
                        {"anchoredPosition", {-70, 0}}},
                       {{"type", "Text"},
                        {"text", "0:00"},
                        {"fontSize", 34},
                        {"align", "right"},
                        {"outlineColor", "#ffffff"},
                        {"outlineWidth", 2}}),
                 child("badge",
                       {{"anchors", "right"},
                        {"pivot", {1, 0.5}},
                        {"size", {50, 50}},
                        {"anchoredPosition", {-10, 0}}},
                       {{"type", "Image"}, {"sprite", "Img/UI/knob"}}),
             })}};
}

struct UiFrameFixture {
    UiFrameFixture()
        : resources(std::make_shared<engine::Resources>(std::filesystem::path(SQUID_SOURCE_DIR) /
                                                        "data")),
          scene(resources),
          canvas(540, 960) {
        scene.setScreenSize({540, 960});
        json rows = json::array();
        for (int i = 0; i < kRows; ++i) rows.push_back(rowTree(i));
        json tree = {{"name", "UI"},
                     {"components", json::array({{{"type", "Canvas"}}})},
                     {"children", rows}};
        engine::GameObject* ui = scene.build(tree, nullptr, "benchmark canvas");
        for (int i = 0; ui && i < kRows; ++i)
            values.push_back(ui->find("row" + std::to_string(i) + "/value")->get<engine::Text>());
    }

    // One 60 Hz frame; with `ticking`, each value text shows a clock that changes once a
    // second, the rows' seconds falling on different frames.
    void frame(bool ticking) { frame(ticking, canvas.backend()); }
    void frame(bool ticking, engine::RenderBackend& backend) {
        if (ticking)
            for (int i = 0; i < kRows; ++i) {
                const long seconds = (frameIndex + i) / 60;
                values[i]->setText(engine::format("{0}:{1:00}", seconds / 60, seconds % 60));
            }
        ++frameIndex;
        scene.frame(1.0f / 60.0f);
        scene.input().beginFrame();
        backend.beginFrame({0.1f, 0.3f, 0.45f, 1.0f});
        engine::drawUi(scene, backend);
        backend.endFrame();
    }

    std::shared_ptr<engine::Resources> resources;
    engine::Scene scene;
    engine::SoftwareCanvas canvas;
    std::vector<engine::Text*> values;
    long frameIndex = 0;
};

void runFrames(benchmark::State& state, bool ticking, bool pixels) {
    UiFrameFixture f;
    if (!f.canvas.valid() || f.values.size() != kRows) {
        state.SkipWithError("the benchmark interface could not be built");
        return;
    }
    engine::NullRenderBackend null({540, 960});
    engine::RenderBackend& backend =
        pixels ? static_cast<engine::RenderBackend&>(f.canvas.backend()) : null;
    for (int i = 0; i < 120; ++i) f.frame(ticking, backend);  // warm: every text rendered once
    const std::uint64_t rendersBefore = engine::Text::totalRenders();
    const std::uint64_t drawsBefore = backend.drawCalls();
    for (auto _ : state) f.frame(ticking, backend);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["text_renders_per_frame"] =
        static_cast<double>(engine::Text::totalRenders() - rendersBefore) / frames;
    state.counters["draws_per_frame"] =
        static_cast<double>(backend.drawCalls() - drawsBefore) / frames;
}

// 60 texts change once a second: about one render a frame.
void BM_UiFrame300ElementsTicking(benchmark::State& state) {
    runFrames(state, true, true);
}
BENCHMARK(BM_UiFrame300ElementsTicking)->Unit(benchmark::kMicrosecond);

// Nothing changes: no render at all, only drawing.
void BM_UiFrame300ElementsStill(benchmark::State& state) {
    runFrames(state, false, true);
}
BENCHMARK(BM_UiFrame300ElementsStill)->Unit(benchmark::kMicrosecond);

// The ticking frame without pixels: the interface's own share (layout, input, the walk,
// text renders), apart from the software rasteriser's.
void BM_UiFrame300ElementsTickingNoPixels(benchmark::State& state) {
    runFrames(state, true, false);
}
BENCHMARK(BM_UiFrame300ElementsTickingNoPixels)->Unit(benchmark::kMicrosecond);

}  // namespace
