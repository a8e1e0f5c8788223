/*
 * Tests the path from art on disk to pixels on a canvas. The fixtures give each test its own
 * temporary folder, the tests write tiny pictures into it, and Resources loads them for a Scene
 * whose objects are drawn by renderScene into a SoftwareCanvas, where single pixels are read back
 * and compared with a small tolerance. Other tests stop short of drawing: they check camera
 * conversions, the follow camera over simulated frames, template fields, and through the load
 * counters when and how often a file is read. Order matters throughout: a picture must be written
 * before it is asked for, and counters are sampled just before the step they measure.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/follow_camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/polyline.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/software_canvas.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/ui/ui_image.hpp"
#include "support/allocation_count.hpp"

namespace engine {
// GoogleTest finds this printer by argument-dependent lookup, so it has to live in the namespace
// of Rgba8. The casts make the channels print as numbers instead of characters.
void PrintTo(const Rgba8& p, std::ostream* os) {
    *os << "rgba(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}
}  // namespace engine

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kYellow{255, 255, 0, 255};
// Has to stay equal to the background colour RenderedFrame::SetUp gives its camera, since tests
// compare against it to show that nothing was drawn at a pixel.
constexpr Rgba8 kBackground{16, 32, 48, 255};  // "#102030"

::testing::AssertionResult colourNear(Rgba8 actual, Rgba8 expected, int tolerance = 2) {
    for (auto [a, e] : {std::pair{actual.r, expected.r},
                        {actual.g, expected.g},
                        {actual.b, expected.b},
                        {actual.a, expected.a}}) {
        // The tolerance is inclusive and applies to each channel by itself: with the default of 2,
        // a red of 253 passes for 255 and 252 does not. The first channel out of range ends the
        // comparison.
        if (std::abs(int(a) - int(e)) > tolerance) {
            ::testing::Message m;
            m << ::testing::PrintToString(actual) << " is not "
              << ::testing::PrintToString(expected);
            return ::testing::AssertionFailure() << m;
        }
    }
    return ::testing::AssertionSuccess();
}

// Uses EXPECT, not ASSERT, so a wrong x does not hide a wrong y and the remaining rows of a table
// still run.
void expectVecNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Calls paint once for each pixel, with (0, 0) at the top left, and returns false if the surface
// cannot be made or the file cannot be saved. Callers wrap it in ASSERT_TRUE, as the rest of a
// test means nothing without its picture.
bool writePng(const fs::path& file, int w, int h, const std::function<Rgba8(int, int)>& paint) {
    // RGBA32 is SDL's name for the bytes r, g, b, a in memory order on either endianness, which is
    // what lets the loop below write the channels one by one.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba8 c = paint(x, y);
            // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond 4 * w.
            auto* px = static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x;
            px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
        }
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    // The result is kept in ok first so that the surface is freed whether or not the save worked.
    SDL_FreeSurface(s);
    return ok;
}

// Needs decoded pixels of four bytes each in r, g, b, a order and a point inside the picture; none
// of this is checked. A sprite that was only measured has a null surface and cannot be passed
// here.
Rgba8 imagePixel(const Image& image, int x, int y) {
    const auto* px =
        static_cast<const Uint8*>(image.surface->pixels) + y * image.surface->pitch + 4 * x;
    return {px[0], px[1], px[2], px[3]};
}

class RenderFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name together keep tests that run at the same time, in one
        // process or several, out of each other's folders.
        dir = fs::temp_directory_path() /
              ("squid-render-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creates the parent as well, so dir itself exists from here on.
        fs::create_directories(dir / "Img");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// ---------------------------------------------------------------------------------------
// Camera

struct CameraCase {
    const char* what;
    // The same point in three spaces: world units with y up, screen pixels with y down from the
    // top left, and viewport fractions with (0, 0) at the bottom left and (1, 1) at the top right.
    Vec2 world;
    Vec2 screen;
    Vec2 viewport;
};

TEST(Camera, ConversionsMatchHandComputedPointsAndRoundTrip) {
    // 200x100 pixels, half height 5: 10 pixels per unit, 10 units either side of x = 3.
    Scene scene;
    scene.setScreenSize({200, 100});
    GameObject& obj = scene.createObject("cam");
    obj.setPosition({3, -2});
    Camera& cam = obj.add<Camera>();
    cam.orthographicSize = 5;

    // The last row by hand: (4, -1) is one unit right of and above the camera at (3, -2), so 10
    // pixels each way from the centre gives x = 100 + 10 = 110 and y = 50 - 10 = 40. As fractions
    // that is 110 / 200 = 0.55 and, counted from the bottom, 1 - 40 / 100 = 0.6.
    const CameraCase cases[] = {
        {"centre of the screen", {3, -2}, {100, 50}, {0.5f, 0.5f}},
        {"top-left pixel corner", {-7, 3}, {0, 0}, {0, 1}},
        {"bottom-right corner", {13, -7}, {200, 100}, {1, 0}},
        {"one unit right and up", {4, -1}, {110, 40}, {0.55f, 0.6f}},
    };
    // Each row is used in both directions, so two conversions that are wrong in the same way
    // cannot cancel out as they could in a plain round trip.
    for (const auto& c : cases) {
        expectVecNear(cam.worldToScreenPoint(c.world), c.screen, c.what);
        expectVecNear(cam.screenToWorldPoint(c.screen), c.world, c.what);
        expectVecNear(cam.worldToViewportPoint(c.world), c.viewport, c.what);
        expectVecNear(cam.viewportToWorldPoint(c.viewport), c.world, c.what);
        expectVecNear(cam.viewportToScreenPoint(c.viewport), c.screen, c.what);
        expectVecNear(cam.screenToViewportPoint(c.screen), c.viewport, c.what);
    }
    expectVecNear(cam.halfExtents(), {10, 5}, "half extents");

    // The camera sits at its object's world position, parents included.
    GameObject& rig = scene.createObject("rig");
    rig.setPosition({1, 1});
    // Passing true keeps the world position: the camera stays at (3, -2), and the rig's later move
    // by (1, 1) carries it to (4, -1). Had the local position been kept instead, it would end up
    // at (5, 0).
    obj.setParent(&rig, true);
    rig.setPosition({2, 2});
    expectVecNear(cam.screenToWorldPoint({100, 50}), {4, -1}, "moved with its parent");
}

TEST(Camera, MainPrefersTheTaggedActiveCamera) {
    Scene scene;
    EXPECT_EQ(Camera::main(scene), nullptr);

    // The untagged camera is created first, so the tagged one has to win by its tag and not by
    // coming earlier.
    Camera& plain = scene.createObject("plain").add<Camera>();
    GameObject& taggedObj = scene.createObject("tagged");
    taggedObj.setTag("MainCamera");
    Camera& tagged = taggedObj.add<Camera>();
    EXPECT_EQ(Camera::main(scene), &tagged);

    // Two separate ways of dropping out are tried: first the component is disabled, then, with the
    // component on again, its object is made inactive. Both must fall back to the untagged camera,
    // and with that one off too there is none.
    tagged.setEnabled(false);
    EXPECT_EQ(Camera::main(scene), &plain);
    tagged.setEnabled(true);
    taggedObj.setActive(false);
    EXPECT_EQ(Camera::main(scene), &plain);
    plain.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(scene), nullptr);
}

// ---------------------------------------------------------------------------------------
// FollowCam camera

class FollowCam : public ::testing::Test {
  protected:
    void SetUp() override {
        target.setPosition({4, 2});
        follow.target = &target;
        follow.offset = {0, -1};
    }
    // Has to be declared before the references below: members are initialised in this order, and
    // each of those is made from the scene.
    Scene scene;
    GameObject& target = scene.createObject("target");
    GameObject& cam = scene.createObject("cam");
    FollowCamera& follow = cam.add<FollowCamera>();
};

TEST_F(FollowCam, WithoutSmoothingSnapsToTargetPlusOffset) {
    scene.frame(1.0f / 60);
    // Target (4, 2) plus offset (0, -1). The test leaves smoothTime at its default, so it also
    // pins down that a new follow camera does not smooth.
    expectVecNear(cam.position(), {4, 1}, "after one frame");
}

TEST_F(FollowCam, SmoothingEasesInOnGameTimeAndStopsWhilePaused) {
    follow.smoothTime = 0.3f;
    scene.frame(1.0f / 60);
    const Vec2 first = cam.position();
    // Strictly between start and goal: the camera has moved, but has not jumped.
    EXPECT_GT(first.x, 0.0f);
    EXPECT_LT(first.x, 4.0f);

    scene.clock().timeScale = 0;
    // Half a second of frames goes by with game time stopped. Easing that used the real frame time
    // would have moved the camera on.
    for (int i = 0; i < 30; ++i) scene.frame(1.0f / 60);
    expectVecNear(cam.position(), first, "paused");

    scene.clock().timeScale = 1;
    // 180 frames are three seconds, ten times the smoothing time, so what is left of the distance
    // must be below the tolerance of 0.001.
    for (int i = 0; i < 180; ++i) scene.frame(1.0f / 60);
    expectVecNear(cam.position(), {4, 1}, "after three seconds");
}

TEST_F(FollowCam, StaysPutOnceTheTargetIsDestroyed) {
    scene.frame(1.0f / 60);
    target.destroy();
    // Two frames run after the destruction: by the end of the first the target reference must test
    // as empty, and the second must leave the camera where it was instead of pulling it to the
    // bare offset.
    scene.frame(1.0f / 60);
    EXPECT_FALSE(follow.target);
    scene.frame(1.0f / 60);
    expectVecNear(cam.position(), {4, 1}, "kept");
}

// The scene's list of follow cameras is the cameras a walk of the tree finds live, through
// every way one comes to life or leaves it.
TEST(FollowCameras, TheScenesListIsTheLiveFollowCamerasThroughEveryChange) {
    Scene scene;
    GameObject& rig = scene.createObject("rig");
    GameObject& first = scene.createObject("first", &rig);
    FollowCamera& one = first.add<FollowCamera>();
    GameObject& second = scene.createObject("second");
    FollowCamera& two = second.add<FollowCamera>();
    // Filled in by a later step. The lambdas capture it by reference, so the step that wakes the
    // object sees the pointer stored by the step that made it.
    GameObject* third = nullptr;
    // Takes the list by value and sorts the copy by address, since the two lists need to hold the
    // same cameras but not in the same order.
    const auto sorted = [](std::vector<FollowCamera*> cams) {
        std::sort(cams.begin(), cams.end());
        return cams;
    };
    // The steps are cumulative: each starts from the state the one before left, so inserting or
    // moving one changes what the later ones test. For example, rig is switched off in the step
    // that moves second under it and stays off until the last step.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"built", [] {}},
        {"component off", [&] { one.setEnabled(false); }},
        {"component on", [&] { one.setEnabled(true); }},
        {"parent off", [&] { rig.setActive(false); }},
        {"component off under an inactive parent", [&] { one.setEnabled(false); }},
        {"component on under an inactive parent", [&] { one.setEnabled(true); }},
        {"parent on", [&] { rig.setActive(true); }},
        {"moved under an inactive object",
         [&] {
             rig.setActive(false);
             second.setParent(&rig, false);
         }},
        {"moved back out", [&] { second.setParent(nullptr, false); }},
        {"made inactive, then woken",
         [&] {
             third = &scene.createObject("third");
             third->setActive(false);
             // Added while its object is already inactive, so this camera must not enter the list
             // until the object is switched on.
             third->add<FollowCamera>();
         }},
        {"the new one on", [&] { third->setActive(true); }},
        {"destroyed", [&] { second.destroy(); }},
        {"parent on again", [&] { rig.setActive(true); }},
    };
    for (const auto& [what, step] : steps) {
        step();
        // A frame runs after every step before the lists are compared.
        scene.frame(1.0f / 60);
        EXPECT_EQ(sorted(scene.followCameras()), sorted(scene.activeComponents<FollowCamera>()))
            << what;
    }
    (void)two;
    // The cameras on first and third are left: second was destroyed, and the last step brought
    // rig, and first with it, back. The fixed count keeps the comparisons above from passing on
    // two empty lists.
    EXPECT_EQ(scene.followCameras().size(), 2u);
    scene.clear();
    EXPECT_TRUE(scene.followCameras().empty());
}

// ---------------------------------------------------------------------------------------
// Sprite files

TEST_F(RenderFiles, LoadsPngAndSvgAtTheirPixelSize) {
    ASSERT_TRUE(writePng(dir / "Img/box.png", 30, 20, [](int, int) { return kRed; }));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is loaded.
    std::ofstream(dir / "Img/leaf.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="24">)"
        << R"(<rect x="0" y="0" width="40" height="24" fill="#00ff00"/></svg>)";

    const auto png = loadSpriteFile(dir / "Img/box.png", 10.0f);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->w, 30);
    EXPECT_EQ(png->h, 20);
    // World size is pixels over pixels per unit: 30 / 10 by 20 / 10 here, and 40 / 100 by 24 / 100
    // for the svg below.
    expectVecNear(png->size(), {3.0f, 2.0f}, "png in world units");
    EXPECT_TRUE(colourNear(imagePixel(*png->image, 15, 10), kRed));

    const auto svg = loadSpriteFile(dir / "Img/leaf.svg", 100.0f);
    ASSERT_TRUE(svg);
    EXPECT_EQ(svg->w, 40);
    EXPECT_EQ(svg->h, 24);
    expectVecNear(svg->size(), {0.4f, 0.24f}, "svg in world units");
    EXPECT_TRUE(colourNear(imagePixel(*svg->image, 20, 12), kGreen));
}

// A run that never draws reads only sizes; they must be the decoder's, or colliders,
// layouts and hit areas sized from sprites would differ from the drawn game's.
TEST_F(RenderFiles, AMeasuredSpriteHasTheDecodedSizeAndNoPixels) {
    ASSERT_TRUE(writePng(dir / "Img/box.png", 30, 20, [](int, int) { return kRed; }));
    // Each svg states its size in another way: plain numbers, a fractional px value in single
    // quotes, a viewBox alone, em units, and no size at all. The last also has an attribute whose
    // name merely ends in "width", which must not be taken for the width.
    const struct {
        const char* file;
        const char* svgTag;
    } cases[] = {
        {"box.png", nullptr},
        {"plain.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="24">)"},
        {"px.svg", R"(<svg width='41.5px' height="7px" viewBox="0 0 83 14">)"},
        {"boxed.svg", R"(<?xml version="1.0"?><svg viewBox="0 0 64 32" xmlns="x">)"},
        {"ems.svg", R"(<svg width="2em" height="1em" viewBox="0 0 10 5">)"},
        {"unsized.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" strokewidth="9">)"},
    };
    for (const auto& c : cases) {
        // A null tag marks the png, which was written above.
        if (c.svgTag)
            std::ofstream(dir / "Img" / c.file)
                << c.svgTag << R"(<rect x="0" y="0" width="4" height="4" fill="#00ff00"/></svg>)";
        // The expected size is what the decoder says, not a number written here, so whatever it
        // makes of 41.5 pixels or of ems is what measuring has to match.
        const auto decoded = loadSpriteFile(dir / "Img" / c.file, 50.0f);
        const auto measured = measureSpriteFile(dir / "Img" / c.file, 50.0f);
        ASSERT_TRUE(decoded && measured) << c.file;
        EXPECT_EQ(measured->w, decoded->w) << c.file;
        EXPECT_EQ(measured->h, decoded->h) << c.file;
        EXPECT_EQ(measured->pixelsPerUnit, decoded->pixelsPerUnit) << c.file;
    }
    // Every sprite of the game's art, too.
    Resources drawn(fs::path(SQUID_SOURCE_DIR) / "data");
    Resources sized(fs::path(SQUID_SOURCE_DIR) / "data");
    // Set before the first sprite is asked for, so every lookup through this object measures
    // instead of decoding.
    sized.setPixelsWanted(false);
    const std::vector<std::string> paths = drawn.spritePathsUnder("Img");
    // Without this, a wrong folder would give an empty list and the loop would pass having checked
    // nothing.
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        const auto a = drawn.sprite(path);
        const auto b = sized.sprite(path);
        ASSERT_TRUE(a && b) << path;
        EXPECT_EQ(b->w, a->w) << path;
        EXPECT_EQ(b->h, a->h) << path;
        EXPECT_EQ(b->image->surface, nullptr) << path;
    }
}

TEST_F(RenderFiles, MissingOrGarbledFileGivesNull) {
    // The file exists and has the right extension but cannot be decoded, so it fails at a later
    // stage than the missing one. Both must give null instead of throwing.
    std::ofstream(dir / "Img/garbled.png") << "this is not an image";
    EXPECT_EQ(loadSpriteFile(dir / "Img/nothing.png", 100.0f), nullptr);
    EXPECT_EQ(loadSpriteFile(dir / "Img/garbled.png", 100.0f), nullptr);
}

// ---------------------------------------------------------------------------------------
// Drawing a scene into a software canvas

// A 100x100 canvas over a camera at the origin with half height 5: 10 pixels per unit,
// world (0, 0) at pixel (50, 50). Sprites have 10 pixels per unit, so one sprite pixel is
// one screen pixel.
class RenderedFrame : public RenderFiles {
  protected:
    void SetUp() override {
        // The base fixture has to go first, as it makes the folder the pictures are written to.
        RenderFiles::SetUp();
        ASSERT_TRUE(writePng(dir / "Img/box.png", 20, 20, [](int, int) {
            return Rgba8{255, 255, 255, 255};
        }));
        ASSERT_TRUE(writePng(dir / "Img/halves.png", 20, 10,
                             [](int x, int) { return x < 10 ? kRed : kBlue; }));
        scene = std::make_unique<Scene>(std::make_shared<Resources>(dir, 10.0f));
        // Must equal the canvas size. The camera works out pixels from this value, so the sums in
        // the tests hold only while the two agree.
        scene->setScreenSize({100, 100});
        GameObject& camObj = scene->createObject("cam");
        camObj.setTag("MainCamera");
        Camera& cam = camObj.add<Camera>();
        cam.orthographicSize = 5;
        cam.backgroundColor = {16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1};
        ASSERT_TRUE(canvas.valid());
    }

    // Makes an object with a sprite, placed relative to the parent if there is one, and returns
    // the renderer so that a test can go on to change it. The image is named by its path below the
    // data folder, without extension.
    SpriteRenderer& sprite(const char* name, const char* image, Vec2 at, Color color,
                           GameObject* parent = nullptr) {
        GameObject& obj = scene->createObject(name, parent);
        obj.setLocalPosition(at);
        auto& r = obj.add<SpriteRenderer>();
        r.setSprite(scene->resources().sprite(image));
        r.color = color;
        return r;
    }
    // Takes screen pixels, not world units, and drops any fraction.
    Rgba8 at(Vec2 p) { return canvas.pixel(int(p.x), int(p.y)); }
    void render() { renderScene(*scene, canvas.backend()); }

    std::unique_ptr<Scene> scene;
    SoftwareCanvas canvas{100, 100};
};

TEST_F(RenderedFrame, SpriteAndLineLandOnTheirPixelsAndTheScreenshotKeepsThem) {
    sprite("box", "Img/box", {0, 0}, {1, 0, 0, 1});  // pixels 40..60 both ways
    auto& line = scene->createObject("line").add<LineRenderer>();
    const std::vector<Vec2> points{{-4, -3}, {4, -3}};  // y = 80, x 10..90, 6 pixels thick
    line.setPoints(points);
    // 0.6 units are 6 pixels, so the line covers rows 77 to 83.
    line.startWidth = line.endWidth = 0.6f;
    line.color = {0, 1, 0, 1};
    render();

    EXPECT_TRUE(colourNear(at({50, 50}), kRed));
    EXPECT_TRUE(colourNear(at({41, 58}), kRed));
    // Three pixels left of the box's edge at 40. The probes keep a few pixels clear of edges,
    // where smoothing could blend two colours.
    EXPECT_TRUE(colourNear(at({37, 50}), kBackground));
    EXPECT_TRUE(colourNear(at({50, 80}), kGreen));
    EXPECT_TRUE(colourNear(at({12, 81}), kGreen));
    EXPECT_TRUE(colourNear(at({50, 74}), kBackground));
    // The line ends at x = 90, and even a round cap would add just its half width of 3 pixels.
    EXPECT_TRUE(colourNear(at({95, 80}), kBackground));

    const fs::path shot = dir / "shot.png";
    ASSERT_TRUE(canvas.savePng(shot));
    // The picture is read back through the game's own loader. The 100 pixels per unit have no
    // effect here, as only pixel sizes and colours are compared.
    const auto saved = loadSpriteFile(shot, 100.0f);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->w, 100);
    EXPECT_EQ(saved->h, 100);
    EXPECT_TRUE(colourNear(imagePixel(*saved->image, 50, 50), kRed));
    EXPECT_TRUE(colourNear(imagePixel(*saved->image, 50, 80), kGreen));
    EXPECT_TRUE(colourNear(imagePixel(*saved->image, 5, 5), kBackground));
}

// A screenshot is written whole or reported as not written: a device that takes no bytes
// (as a full disk) leaves nothing that looks like a picture.
TEST_F(RenderedFrame, AScreenshotThatCannotBeWrittenIsReported) {
    render();
    // This device opens normally and then refuses the data, so it takes a check of the writing
    // itself, not just of opening the file, to notice.
    EXPECT_FALSE(canvas.savePng("/dev/full"));
    EXPECT_FALSE(canvas.savePng(dir));  // a folder
    EXPECT_FALSE(canvas.savePng(dir / "missing" / "shot.png"));
    // A missing folder must not be created as a side effect of the failed save.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

struct OrderCase {
    int redOrder;
    int blueOrder;
    Rgba8 onTop;
};

TEST_F(RenderedFrame, SortingOrderDecidesWhichSpriteIsOnTop) {
    auto& red = sprite("red", "Img/box", {0, 0}, {1, 0, 0, 1});
    auto& blue = sprite("blue", "Img/box", {0, 0}, {0, 0, 1, 1});
    // In the tie, blue wins because it was created second and so is drawn after red. The row with
    // -5 shows that negative orders sort below positive ones.
    const OrderCase cases[] = {
        {1, 2, kBlue}, {2, 1, kRed}, {-5, 3, kBlue}, {0, 0, kBlue} /* ties: tree order */};
    for (const auto& c : cases) {
        red.sortingOrder = c.redOrder;
        blue.sortingOrder = c.blueOrder;
        // The same two objects are drawn again after each change, so a new order has to take
        // effect without rebuilding the scene.
        render();
        EXPECT_TRUE(colourNear(at({50, 50}), c.onTop)) << c.redOrder << " vs " << c.blueOrder;
    }
}

struct PoseCase {
    const char* what;
    bool flipX;
    Vec2 scale;
    // In degrees, positive turning counter-clockwise as seen on screen.
    float rotation;
    Vec2 parentScale;
    // As a fraction of the image: (0.5, 0.5) is its centre and x = 0 its left edge.
    Vec2 pivot;
    // Screen pixels to probe: one that must be red, one blue, and one the image must leave
    // uncovered.
    Vec2 redPixel;
    Vec2 bluePixel;
    Vec2 emptyPixel;
};

TEST_F(RenderedFrame, FlipsScalesRotationsAndPivotsPlaceTheImage) {
    // "halves" is 20x10 pixels, red on its left half and blue on its right.
    const Vec2 centred{0.5f, 0.5f}, leftEdge{0.0f, 0.5f};
    // Unchanged, the image covers x 40 to 60 and y 45 to 55, so red is probed at 45, blue at 55,
    // and y = 42 lies above it. Doubled in width it covers 30 to 70, so 35 and 65 are hit only if
    // it really grew. With the pivot on its left edge it covers 50 to 70, and flipped about that
    // pivot 30 to 50. The quarter turn sends the left, red half downwards, to y = 55.
    const PoseCase cases[] = {
        {"as drawn", false, {1, 1}, 0, {1, 1}, centred, {45, 50}, {55, 50}, {50, 42}},
        {"flipX mirrors", true, {1, 1}, 0, {1, 1}, centred, {55, 50}, {45, 50}, {50, 42}},
        {"negative scale mirrors",
         false,
         {-1, 1},
         0,
         {1, 1},
         centred,
         {55, 50},
         {45, 50},
         {50, 42}},
        {"both mirrorings cancel", true, {-1, 1}, 0, {1, 1}, centred, {45, 50}, {55, 50}, {50, 42}},
        {"a mirrored parent mirrors",
         false,
         {1, 1},
         0,
         {-1, 1},
         centred,
         {55, 50},
         {45, 50},
         {50, 42}},
        {"a quarter turn counter-clockwise",
         false,
         {1, 1},
         90,
         {1, 1},
         centred,
         {50, 55},
         {50, 45},
         {42, 50}},
        {"twice as wide", false, {2, 1}, 0, {1, 1}, centred, {35, 50}, {65, 50}, {50, 42}},
        {"pivot on the left edge",
         false,
         {1, 1},
         0,
         {1, 1},
         leftEdge,
         {55, 50},
         {65, 50},
         {45, 50}},
        {"flipX mirrors about the pivot",
         true,
         {1, 1},
         0,
         {1, 1},
         leftEdge,
         {45, 50},
         {35, 50},
         {55, 50}},
    };
    GameObject& parent = scene->createObject("parent");
    auto& r = sprite("halves", "Img/halves", {0, 0}, Color::white(), &parent);
    const auto loaded = r.sprite();
    for (const auto& c : cases) {
        // The loaded sprite is shared and const, so the pivot is changed on a copy. Copying the
        // Sprite does not decode the file again.
        auto pivoted = std::make_shared<Sprite>(*loaded);
        pivoted->pivot = c.pivot;
        r.setSprite(pivoted);
        // Every pose field is set on every pass, so nothing is left over from the row before.
        r.flipX = c.flipX;
        r.gameObject().setLocalScale(c.scale);
        r.gameObject().setLocalRotation(c.rotation);
        parent.setLocalScale(c.parentScale);
        render();
        EXPECT_TRUE(colourNear(at(c.redPixel), kRed)) << c.what;
        EXPECT_TRUE(colourNear(at(c.bluePixel), kBlue)) << c.what;
        EXPECT_TRUE(colourNear(at(c.emptyPixel), kBackground)) << c.what;
    }
}

TEST_F(RenderedFrame, OutlineSurroundsTheSilhouette) {
    auto& box = sprite("box", "Img/box", {0, 0}, {1, 0, 0, 1});
    // Colours can be set by property name; the result says whether the name is known, and the
    // outline would not be yellow without it.
    ASSERT_TRUE(box.setColor("_OutlineColor", {1, 1, 0, 1}));
    box.outlineWidth = 3;  // sprite pixels, here screen pixels
    render();

    EXPECT_TRUE(colourNear(at({50, 50}), kRed));
    // The box covers 40 to 60, so a 3 pixel outline reaches from 37 to 63. The probes at 38 and 61
    // fall in that ring, and 35 below is past it.
    EXPECT_TRUE(colourNear(at({38, 50}), kYellow));
    EXPECT_TRUE(colourNear(at({50, 61}), kYellow));
    EXPECT_TRUE(colourNear(at({35, 50}), kBackground));
}

TEST_F(RenderedFrame, ColourAlphaBlendsOverWhatIsBehind) {
    sprite("box", "Img/box", {0, 0}, {1, 0, 0, 0.5f});
    // Black behind the box keeps the sum simple: half of 255 red over 0 is 127.5, which rounds to
    // 128.
    scene->find("cam")->get<Camera>()->backgroundColor = Color::black();
    render();
    EXPECT_TRUE(colourNear(at({50, 50}), {128, 0, 0, 255}, 3));

    // Drawn straight to the backend after the scene, in a corner the box does not reach. A quarter
    // of white over black is 63.75, so about 64 in each channel.
    canvas.backend().fillRect({0, 0}, {10, 10}, {1, 1, 1, 0.25f});
    EXPECT_TRUE(colourNear(at({5, 5}), {64, 64, 64, 255}, 3));
}

TEST_F(RenderedFrame, LocalSpaceLineFollowsItsObject) {
    GameObject& obj = scene->createObject("arm");
    obj.setPosition({2, 0});
    // The turn takes (-1, 0) and (1, 0) to (0, -1) and (0, 1), and the object's position then adds
    // 2 to x. On screen that is column 70, rows 40 to 60.
    obj.setLocalRotation(90);
    auto& line = obj.add<LineRenderer>();
    line.useWorldSpace = false;
    const std::vector<Vec2> points{{-1, 0}, {1, 0}};  // becomes x = 2, y -1..1
    line.setPoints(points);
    line.startWidth = line.endWidth = 0.4f;
    line.color = {0, 1, 0, 1};
    render();

    EXPECT_TRUE(colourNear(at({70, 50}), kGreen));
    EXPECT_TRUE(colourNear(at({70, 42}), kGreen));
    // Five pixels past the end of the line at row 40, more than its half width of 2.
    EXPECT_TRUE(colourNear(at({70, 35}), kBackground));
    // The origin is where the line's middle would be if the object's position were ignored.
    EXPECT_TRUE(colourNear(at({50, 50}), kBackground));
}

TEST_F(RenderedFrame, WhatLiesWhollyOutsideTheViewIsNotDrawn) {
    // The view spans -5..5 both ways; the box is 2 units wide.
    auto& box = sprite("box", "Img/box", {0, 0}, Color::white());
    auto& line = scene->createObject("line").add<LineRenderer>();
    // Far to the right of the view in every row, so the line should add nothing and a count of 1
    // can only be the box.
    const std::vector<Vec2> points{{20, 0}, {30, 0}};
    line.setPoints(points);
    NullRenderBackend counter({100, 100});

    // The box reaches 1 unit from its centre: at 5.9 its left edge is at 4.9, just inside the
    // view's limit of 5, and at 6.1 it is at 5.1, just outside.
    const struct {
        Vec2 boxAt;
        std::uint64_t draws;
    } cases[] = {{{0, 0}, 1}, {{5.9f, 0}, 1}, {{6.1f, 0}, 0}, {{0, -6.1f}, 0}};
    for (const auto& c : cases) {
        box.gameObject().setPosition(c.boxAt);
        // The backend's count runs on over all frames, so each row looks at the difference.
        const std::uint64_t before = counter.drawCalls();
        renderScene(*scene, counter);
        EXPECT_EQ(counter.drawCalls() - before, c.draws) << c.boxAt.x << ", " << c.boxAt.y;
    }
}

TEST_F(RenderedFrame, PolylineBendHasNoCrack) {
    // A right-angle bend 10 pixels wide: the outer corner is rounded, filled out to a
    // radius of 5 round (50, 50).
    SdlRenderBackend& backend = canvas.backend();
    // The backend is driven directly here, so points and widths are in pixels and no camera takes
    // part.
    backend.beginFrame(Color::black());
    const std::vector<Vec2> points{{20, 50}, {50, 50}, {50, 20}};
    backend.drawPolyline(points, 10, 10, {1, 1, 1, 1}, LineCap::Round);
    backend.endFrame();
    // The first point lies in the outer corner, about 2.8 pixels from the bend, where two plain
    // rectangles would leave a gap. The others lie 3 pixels off the centre line, near the bend and
    // along both legs.
    for (const Vec2 p : {Vec2{52, 52}, Vec2{53, 46}, Vec2{46, 53}, Vec2{30, 53}, Vec2{53, 30}})
        EXPECT_TRUE(colourNear(at(p), {255, 255, 255, 255})) << p.x << ", " << p.y;
    // About 7.1 pixels from the bend, beyond the rounding radius of 5. A mitred corner would have
    // its tip here.
    EXPECT_TRUE(colourNear(at({55, 55}), {0, 0, 0, 255}));
}

TEST_F(RenderedFrame, PolylineEdgesAreSoft) {
    // Across a line 10 pixels wide: solid inside, and the pixels its edges cross are partly
    // covered, not all or nothing.
    SdlRenderBackend& backend = canvas.backend();
    backend.beginFrame(Color::black());
    // The offset of 0.3 puts the edges at 45.3 and 55.3, between pixel rows, so hard edges would
    // show as rows that are either black or white.
    backend.drawPolyline(std::vector<Vec2>{{10, 50.3f}, {90, 50.3f}}, 10, 10, {1, 1, 1, 1},
                         LineCap::Butt);
    backend.endFrame();
    int partial = 0;
    for (int y = 40; y <= 60; ++y) {
        const int v = at({50, static_cast<float>(y)}).r;
        // Leaves out values close to black or white, so slight rounding does not count as
        // softness.
        if (v > 20 && v < 235) ++partial;
    }
    EXPECT_TRUE(colourNear(at({50, 50}), {255, 255, 255, 255}));
    EXPECT_GE(partial, 2) << "one soft pixel or more on each side";
}

// ---------------------------------------------------------------------------------------
// Template fields

TEST_F(RenderFiles, ComponentsReadTheirTemplateFieldsByName) {
    ASSERT_TRUE(writePng(dir / "Img/box.png", 20, 10, [](int, int) { return kRed; }));
    Scene scene(std::make_shared<Resources>(dir, 10.0f));
    const auto tree = nlohmann::json::parse(R"({
        "name": "rig", "children": [
          { "name": "cam", "tag": "MainCamera", "components": [
              { "type": "Camera", "orthographicSize": 7, "backgroundColor": "#ff000080" },
              { "type": "FollowCamera", "target": "hero", "smoothTime": 0, "offset": [1, 2] } ] },
          { "name": "hero", "position": [3, 4], "components": [
              { "type": "SpriteRenderer", "sprite": "Img/box", "color": [0, 1, 0, 0.5],
                "flipX": true, "sortingOrder": 4, "outlineColor": "#0000ff",
                "outlineWidth": 1.5 },
              { "type": "LineRenderer", "points": [[0, 0], [1, 2]], "useWorldSpace": false,
                "startWidth": 0.3, "endWidth": 0.1, "color": "#ffffff", "sortingOrder": -2,
                "roundCaps": true }
          ] } ] })");
    GameObject* rig = scene.build(tree, nullptr, "test");
    ASSERT_TRUE(rig);

    const Camera* cam = rig->find("cam")->get<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->orthographicSize, 7.0f);
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(cam->backgroundColor.a, 128 / 255.0f, 1e-4f);
    EXPECT_EQ(Camera::main(scene), cam);

    const auto* sr = rig->find("hero")->get<SpriteRenderer>();
    ASSERT_TRUE(sr && sr->sprite());
    EXPECT_EQ(sr->sprite()->w, 20);
    EXPECT_EQ(sr->getColor("_Color"), (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(sr->getColor("_OutlineColor"), (Color{0, 0, 1, 1}));
    EXPECT_TRUE(sr->flipX);
    EXPECT_EQ(sr->sortingOrder, 4);
    EXPECT_EQ(sr->outlineWidth, 1.5f);

    const auto* lr = rig->find("hero")->get<LineRenderer>();
    ASSERT_TRUE(lr);
    // An ASSERT, because the next line reads the second point and must not run on a shorter list.
    ASSERT_EQ(lr->positionCount(), 2);
    EXPECT_EQ(lr->points()[1], (Vec2{1, 2}));
    EXPECT_FALSE(lr->useWorldSpace);
    EXPECT_EQ(lr->startWidth, 0.3f);
    EXPECT_EQ(lr->endWidth, 0.1f);
    EXPECT_TRUE(lr->roundCaps);
    EXPECT_EQ(lr->sortingOrder, -2);

    scene.frame(1.0f / 60);
    // The target is given by name in the template: hero at (3, 4) plus the offset (1, 2) is (4,
    // 6). With a smoothTime of 0 a single frame is enough to get there.
    expectVecNear(rig->find("cam")->position(), {4, 6}, "follows the hero found by path");
}

TEST(SpriteRendererColors, UnknownPropertyIsRefusedAndChangesNothing) {
    Scene scene;
    auto& r = scene.createObject("s").add<SpriteRenderer>();
    r.color = {0.2f, 0.4f, 0.6f, 1};
    // A name that is not known returns false, and the checks below make sure that neither of the
    // two known colours was touched by the attempt.
    EXPECT_FALSE(r.setColor("_Glow", Color::black()));
    EXPECT_EQ(r.getColor("_Color"), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(r.getColor("_OutlineColor"), Color::clear());
    EXPECT_TRUE(r.setColor("_Color", Color::black()));
    EXPECT_EQ(r.color, Color::black());
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Reading art in the background

// However a sprite is asked for around a background read, the file is read once and the
// same sprite comes back.
TEST_F(RenderFiles, APreloadedSpriteIsReadOnceWhenEverItIsAskedFor) {
    for (const char* name : {"a", "b", "c", "d"})
        ASSERT_TRUE(writePng(dir / "Img" / (std::string(name) + ".png"), 4, 4,
                             [](int, int) { return kRed; }));
    struct Case {
        const char* name;
        bool waitFirst;  // for the background read to be done before asking
    };
    for (const Case& c : {Case{"asked at once", false}, Case{"asked once read", true}}) {
        // A new Resources for each case starts with nothing loaded and its counters at zero.
        Resources resources(dir, 10.0f);
        const std::vector<std::string> paths = resources.spritePathsUnder("Img");
        ASSERT_EQ(paths, (std::vector<std::string>{"Img/a", "Img/b", "Img/c", "Img/d"}));
        resources.preload(paths);
        resources.preload(paths);  // queued already: nothing twice
        // Polls for two seconds or a little more, then gives up, so a background read that never
        // finishes shows up as a failed check below instead of a hang.
        if (c.waitFirst)
            for (int i = 0; i < 2000 && resources.fileLoads() < 4; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::vector<std::shared_ptr<const Sprite>> first;
        // In the first case a request can meet its file still queued, being read or already done.
        // Each of these must end in one read and one shared sprite.
        for (const std::string& p : paths) first.push_back(resources.sprite(p));
        for (std::size_t i = 0; i < paths.size(); ++i) {
            ASSERT_TRUE(first[i]) << c.name << " " << paths[i];
            // Compares pointers: asking again must return the same object, not an equal copy.
            EXPECT_EQ(resources.sprite(paths[i]), first[i]) << c.name;
        }
        EXPECT_EQ(resources.fileLoads(), 4) << c.name;
        // The count of reads on the spot is checked only after waiting. When asked at once, the
        // calling thread may have to read a file itself, and how many depends on timing.
        if (c.waitFirst) {
            EXPECT_EQ(resources.foregroundLoads(), 0) << c.name;
        }
    }
}

// Art moved ahead in the queue, and the frames of a sheet (the rest read in the background
// while the first is read on the spot), are still read once each and come back whole, a
// sheet's frames in order.
TEST_F(RenderFiles, ArtMovedAheadInTheQueueIsReadOnce) {
    fs::create_directories(dir / "Img/Pet");
    for (const char* name : {"a", "b", "c", "d"})
        ASSERT_TRUE(writePng(dir / "Img" / (std::string(name) + ".png"), 4, 4,
                             [](int, int) { return kRed; }));
    // Each frame is as wide as its number plus one, so the width tells which file ended up at
    // which place in the sheet.
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(writePng(dir / "Img/Pet" / ("cat_" + std::to_string(frame) + ".png"), frame + 1,
                             2, [](int, int) { return kRed; }));
    struct Case {
        const char* name;
        std::function<void(Resources&, const std::vector<std::string>&)> queue;
    };
    const Case cases[] = {
        {"all behind", [](Resources& r, const auto& all) { r.preload(all); }},
        {"some moved ahead",
         [](Resources& r, const auto& all) {
             r.preload(all);
             // Moves two queued paths to the front and names one of them twice; neither may lead
             // to a second read.
             r.preload({"Img/d", "Img/Pet/cat_2", "Img/d"}, Resources::PreloadOrder::Next);
         }},
        {"ahead of an empty queue",
         [](Resources& r, const auto& all) { r.preload(all, Resources::PreloadOrder::Next); }},
        {"on one thread, then more joining",
         [](Resources& r, const auto& all) {
             r.setPreloadThreads(1);
             r.preload(all);
             r.setPreloadThreads(4);
             r.setPreloadThreads(2);  // none stops
         }},
    };
    for (const Case& c : cases) {
        Resources resources(dir, 10.0f);
        const std::vector<std::string> all = resources.spritePathsUnder("Img");
        ASSERT_EQ(all.size(), 7u);
        c.queue(resources, all);
        // The sheet is named by the frames' common path without the underscore and number, and it
        // is asked for while the background reads may still be going on.
        const auto& sheet = resources.spriteSheet("Img/Pet/cat");
        ASSERT_EQ(sheet.size(), 3u) << c.name;
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_TRUE(sheet[frame]) << c.name;
            EXPECT_EQ(sheet[frame]->w, frame + 1) << c.name << ": frame " << frame;
        }
        for (const std::string& path : all) EXPECT_TRUE(resources.sprite(path)) << c.name << path;
        // Four single pictures and three frames. A path read both in the background and on the
        // spot would push the count above 7.
        EXPECT_EQ(resources.fileLoads(), 7) << c.name;
    }
}

// An interface image given a picture while hidden (a row of a closed list) only checks the
// file is there and takes the picture when it is asked for or drawn; shown, it reads it at
// once. A picture that is not there is refused, and the one before stays.
TEST_F(RenderFiles, AHiddenImageTakesANewPictureWhenItShows) {
    ASSERT_TRUE(writePng(dir / "Img/old.png", 8, 8, [](int, int) { return kRed; }));
    ASSERT_TRUE(writePng(dir / "Img/new.png", 20, 10, [](int, int) { return kRed; }));
    struct Case {
        const char* what;
        bool hidden;
        const char* path;
        bool accepted;
        int readWhileSetting;  // files read on the spot by setSprite
        int width;             // of the sprite it shows afterwards
    };
    // The widths tell the pictures apart: 20 is the new one, and 8 is the old one still in place
    // after a refusal. A missing file is refused without counting as a read, shown or hidden.
    const Case cases[] = {
        {"hidden", true, "Img/new", true, 0, 20},
        {"hidden, no such file", true, "Img/none", false, 0, 8},
        {"shown", false, "Img/new", true, 1, 20},
        {"shown, no such file", false, "Img/none", false, 0, 8},
    };
    for (const Case& c : cases) {
        Scene scene(std::make_shared<Resources>(dir, 10.0f));
        GameObject* row = scene.build(nlohmann::json::parse(R"({ "name": "row", "components": [
                { "type": "Image", "sprite": "Img/old" } ] })"),
                                      nullptr, "test");
        ASSERT_TRUE(row);
        UiImage& image = *row->get<UiImage>();
        ASSERT_TRUE(image.sprite());
        row->setActive(!c.hidden);
        // Sampled after the image has loaded its first picture, so that read is not counted
        // against setSprite.
        const int before = scene.resources().foregroundLoads();
        EXPECT_EQ(image.setSprite(c.path), c.accepted) << c.what;
        EXPECT_EQ(scene.resources().foregroundLoads() - before, c.readWhileSetting) << c.what;
        row->setActive(true);
        // The row is on again by now, so a picture accepted while hidden has to be there at this
        // point.
        ASSERT_TRUE(image.sprite()) << c.what;
        EXPECT_EQ(image.sprite()->w, c.width) << c.what;
    }
}

// A hidden image turned back and forth between a picture it holds and one it has not drawn
// yet (a closed list's button, usable and not, refresh after refresh): after the first turn
// the lookups touch no heap, a missing picture is still refused, and shown, the image draws
// the picture it was given last.
TEST_F(RenderFiles, AHiddenImageTurnedBackAndForthTouchesNoHeapAfterTheFirstTurn) {
    ASSERT_TRUE(writePng(dir / "Img/button_usable.png", 8, 8, [](int, int) { return kRed; }));
    ASSERT_TRUE(writePng(dir / "Img/button_disabled.png", 20, 10, [](int, int) { return kRed; }));
    Scene scene(std::make_shared<Resources>(dir, 10.0f));
    GameObject* row = scene.build(nlohmann::json::parse(R"({ "name": "row", "components": [
            { "type": "Image", "sprite": "Img/button_usable" } ] })"),
                                  nullptr, "test");
    ASSERT_TRUE(row);
    UiImage& image = *row->get<UiImage>();
    // Holds on to the sprite itself, so turning back to it below passes a pointer and needs no
    // lookup by path.
    const auto own = image.sprite();
    ASSERT_TRUE(own);
    row->setActive(false);
    // Built before counting starts, so that making the string is not taken for an allocation by
    // setSprite.
    const std::string disabled = "Img/button_disabled";
    EXPECT_FALSE(image.setSprite("Img/button_missing"));
    // The second refusal matters because the first lookup may be remembered: a remembered miss
    // must not turn into an accepted picture.
    EXPECT_FALSE(image.setSprite("Img/button_missing")) << "asked again";
    image.setSprite(own);
    // The first turn stays outside the count, since it is allowed to allocate.
    ASSERT_TRUE(image.setSprite(disabled));
    const std::uint64_t before = test_support::allocationsOnThisThread();
    for (int turn = 0; turn < 3; ++turn) {
        image.setSprite(own);
        EXPECT_TRUE(image.setSprite(disabled)) << turn;
    }
    // The counter covers this thread alone, so allocations by background readers cannot disturb
    // it.
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    row->setActive(true);
    ASSERT_TRUE(image.sprite());
    EXPECT_EQ(image.sprite()->w, 20);
}

// Sprite paths name the file below the data folder however that folder was written.
TEST_F(RenderFiles, SpritePathsAreRelativeToTheDataFolderHoweverItIsWritten) {
    fs::create_directories(dir / "Img/Fish");
    ASSERT_TRUE(writePng(dir / "Img/Fish/tuna.png", 2, 2, [](int, int) { return kRed; }));
    ASSERT_TRUE(writePng(dir / "Img/a.png", 2, 2, [](int, int) { return kRed; }));
    const fs::path before = fs::current_path();
    // Makes the bare folder name below a valid relative path. The working directory belongs to the
    // whole process, so it is put back at the end; the loop uses EXPECT, which lets the test go on
    // to that line after a failure.
    fs::current_path(dir.parent_path());
    const fs::path name = dir.filename();
    const std::pair<const char*, fs::path> cases[] = {
        {"absolute", dir},
        {"with a trailing slash", dir / ""},
        {"relative", name},
        {"relative from here", fs::path(".") / name},
    };
    for (const auto& [what, dataDir] : cases) {
        const Resources resources(dataDir);
        // Paths come back without extension, include subfolders and are sorted by byte value,
        // which places the capital F of Fish before a.
        EXPECT_EQ(resources.spritePathsUnder("Img"),
                  (std::vector<std::string>{"Img/Fish/tuna", "Img/a"}))
            << what;
    }
    fs::current_path(before);
}

// An object built hidden does not read its sprite while the scene is built; it has it
// once it shows. So for a world sprite and an interface image alike.
TEST_F(RenderFiles, AHiddenSpriteIsReadWhenItsObjectShows) {
    ASSERT_TRUE(writePng(dir / "Img/box.png", 20, 10, [](int, int) { return kRed; }));
    struct Case {
        const char* type;
        // Fetches the sprite from whichever component the row is about, as the two types have no
        // common way to ask for it here.
        std::function<std::shared_ptr<const Sprite>(const GameObject&)> sprite;
    };
    const Case cases[] = {
        {"SpriteRenderer", [](const GameObject& o) { return o.get<SpriteRenderer>()->sprite(); }},
        {"Image", [](const GameObject& o) { return o.get<UiImage>()->sprite(); }},
    };
    for (const Case& c : cases) {
        Scene scene(std::make_shared<Resources>(dir, 10.0f));
        nlohmann::json tree = nlohmann::json::parse(R"({
            "name": "tier2", "active": false, "components": [ { "sprite": "Img/box" } ] })");
        // Both kinds use the same template, with the component type filled in here.
        tree["components"][0]["type"] = c.type;
        GameObject* hidden = scene.build(tree, nullptr, "test");
        ASSERT_TRUE(hidden) << c.type;
        EXPECT_EQ(scene.resources().foregroundLoads(), 0)
            << c.type << ": the build did not read it";
        hidden->setActive(true);
        const auto sprite = c.sprite(*hidden);
        ASSERT_TRUE(sprite) << c.type;
        EXPECT_EQ(sprite->w, 20) << c.type;
        // One read in total: showing the object loads the file, and asking for the sprite does not
        // load it again.
        EXPECT_EQ(scene.resources().fileLoads(), 1) << c.type;
    }
}
