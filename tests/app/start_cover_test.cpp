/*
 * Tests app::startCoverDocument from two sides. The first test draws its result in a scene of its
 * own on a software canvas, lets a full game host run one frame, and compares the two saved
 * pictures pixel by pixel. The parameterized test feeds in small handwritten scenes and inspects
 * the returned JSON: what is kept, what is dropped, and when the answer is null. Those scenes are
 * strings put together from one another, so their order of definition matters.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_host.hpp"
#include "app/game_setup.hpp"
#include "app/start_cover.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/software_canvas.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui/ui_render.hpp"
#include "support/headless_options.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kData = fs::path(SQUID_SOURCE_DIR) / "data";

// Pixels that differ between two pictures of the same size; -1 when either is missing or
// the sizes differ.
long differingPixels(const fs::path& a, const fs::path& b) {
    SDL_Surface* loadedA = IMG_Load(a.c_str());
    SDL_Surface* loadedB = IMG_Load(b.c_str());
    // Both pictures are brought to RGBA32 so that a pixel is one Uint32 whatever format the file
    // was loaded in. A failed load stays null here and ends in the -1 result.
    SDL_Surface* pa =
        loadedA ? SDL_ConvertSurfaceFormat(loadedA, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_Surface* pb =
        loadedB ? SDL_ConvertSurfaceFormat(loadedB, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    long differing = -1;
    if (pa && pb && pa->w == pb->w && pa->h == pb->h) {
        differing = 0;
        for (int y = 0; y < pa->h; ++y) {
            // The pitch is in bytes and may include padding, so rows are found by pitch / 4 and
            // not by width. An unpadded row of 540 pixels has a pitch of 2160, which puts row 2 at
            // element 1080.
            const auto* rowA = static_cast<const Uint32*>(pa->pixels) + y * pa->pitch / 4;
            const auto* rowB = static_cast<const Uint32*>(pb->pixels) + y * pb->pitch / 4;
            for (int x = 0; x < pa->w; ++x) differing += rowA[x] != rowB[x] ? 1 : 0;
        }
    }
    // The converted surfaces are separate from the loaded ones, so all four are freed;
    // SDL_FreeSurface does nothing for null.
    for (SDL_Surface* s : {loadedA, loadedB, pa, pb}) SDL_FreeSurface(s);
    return differing;
}

}  // namespace

// What a window shows while the scene is still being built is exactly what the game's
// own first frame then shows: the cover over everything, in the same place and size.
TEST(StartCover, LooksAsTheGamesOwnCoverOnItsFirstFrame) {
    const test_support::ScopedTempDir dir("squid-cover");
    json scene;
    std::string problem;
    ASSERT_TRUE(engine::readSceneFile(kData / "Scene" / "game.json", scene, problem)) << problem;
    const json cover = app::startCoverDocument(scene);
    ASSERT_FALSE(cover.is_null());

    engine::Scene alone(std::make_shared<engine::Resources>(kData));
    app::registerGameComponents(alone.registry());
    ASSERT_TRUE(engine::buildSceneDocument(alone, cover, "cover", problem)) << problem;
    engine::SoftwareCanvas canvas(540, 960);
    ASSERT_TRUE(canvas.valid());
    // The same size as the canvas. The host's screenshot must have it too, or differingPixels
    // gives -1 and the comparison with 0 fails.
    alone.setScreenSize({540, 960});
    canvas.backend().beginFrame(engine::sceneBackground(alone));
    engine::drawWorld(alone, canvas.backend());
    engine::drawUi(alone, canvas.backend());
    canvas.backend().endFrame();
    ASSERT_TRUE(canvas.savePng(dir.path() / "alone.png"));

    app::GameHost host(test_support::headlessOptions(dir.path() / "save"));
    ASSERT_TRUE(host.start()) << host.error();
    // Exactly one frame, since the claim is about the first picture the game shows.
    host.frames(1);
    ASSERT_TRUE(host.saveScreenshot(dir.path() / "game.png"));
    EXPECT_EQ(differingPixels(dir.path() / "alone.png", dir.path() / "game.png"), 0);
}

namespace {

// The scene pointer refers to the strings defined below, which live until the program ends. The
// name becomes part of the test's name, where GoogleTest takes no spaces.
struct CoverCase {
    const char* name;
    const char* scene;
    bool found;
};

class CoverDocument : public testing::TestWithParam<CoverCase> {};

// The path in loadingObj names the cover through its parents; the scenes below either follow it or
// break it at one point.
const char* const kManager =
    R"({"name": "GameManager", "components": [{"type": "GameManager", "loadingObj": "ui/layer/cover"}]})";

// Puts the manager first and the UI second. The test still expects "ui" at index 0 of the result,
// so the manager must not be carried over.
std::string sceneWith(const std::string& ui) {
    return std::string(R"({"objects": [)") + kManager + ", " + ui + "]}";
}

}  // namespace

// The cover comes alone with the layout of the objects on its way; a scene whose cover is
// missing or under a hidden object has none to show.
TEST_P(CoverDocument, HoldsTheCoverOnlyWhereTheGameWouldShowIt) {
    const json cover = app::startCoverDocument(json::parse(GetParam().scene));
    // A null document has no members to look at, so the cases without a cover end after this
    // comparison.
    ASSERT_EQ(!cover.is_null(), GetParam().found) << cover.dump();
    if (!GetParam().found) return;
    const json& ui = cover.at("objects").at(0);
    EXPECT_EQ(ui.at("name"), "ui");
    EXPECT_EQ(ui.at("components"), json::parse(R"([{"type": "Canvas"}])")) << "no UIManager";
    ASSERT_EQ(ui.at("children").size(), 1u) << "no other layer";
    const json& layer = ui.at("children").at(0);
    ASSERT_EQ(layer.at("children").size(), 1u);
    const json& shown = layer.at("children").at(0);
    EXPECT_EQ(shown.at("name"), "cover");
    // The cover is inactive in the input, so the document has to switch it on.
    EXPECT_EQ(shown.at("active"), true);
    EXPECT_EQ(shown.at("children").at(0).at("name"), "title") << "the cover whole";
}

// "hud", "other" and the UIManager are there to be dropped. The cover's own "active": false must
// not count as hidden, unlike the same flag on a parent.
const std::string kUi =
    R"({"name": "ui", "components": [{"type": "Canvas"}, {"type": "UIManager"}], "children": [
        {"name": "hud", "components": [{"type": "RectTransform"}]},
        {"name": "layer", "components": [{"type": "RectTransform"}], "children": [
            {"name": "other", "active": false},
            {"name": "cover", "active": false, "components": [{"type": "Image"}],
             "children": [{"name": "title"}]}]}]})";
const std::string kHiddenLayer =
    R"({"name": "ui", "children": [{"name": "layer", "active": false, "children": [
        {"name": "cover"}]}]})";
const std::string kNoCover =
    R"({"name": "ui", "children": [{"name": "layer", "children": [{"name": "other"}]}]})";
// The same UI as in the shown case, so the absent manager alone makes the difference.
const std::string kNoManager = R"({"objects": [)" + kUi + "]}";
const std::string kShown = sceneWith(kUi);
const std::string kHidden = sceneWith(kHiddenLayer);
const std::string kMissing = sceneWith(kNoCover);

INSTANTIATE_TEST_SUITE_P(StartCover, CoverDocument,
                         testing::Values(CoverCase{"Shown", kShown.c_str(), true},
                                         CoverCase{"UnderAHiddenLayer", kHidden.c_str(), false},
                                         CoverCase{"Missing", kMissing.c_str(), false},
                                         CoverCase{"NoGameManager", kNoManager.c_str(), false}),
                         [](const testing::TestParamInfo<CoverCase>& c) {
                             return std::string(c.param.name);
                         });
