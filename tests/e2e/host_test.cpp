/*
 * These tests check the host itself: how it picks a random seed, where it saves, how the joystick
 * moves the body, what a screenshot holds, and how a bad scene name or a click by path is
 * answered. Most run the demo scene with a fixed seed and a temporary save folder, and change
 * single options where a case needs it. The scene is used only after start() has succeeded.
 */
#include <gtest/gtest.h>

#include "support/headless_options.hpp"

#include "support/temp_dir.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

#include "app/game_host.hpp"
#include "engine/game_object.hpp"

namespace fs = std::filesystem;

namespace {

// An empty saveDir is allowed and leaves the choice of folder to the host, which one test relies
// on.
app::HostOptions demoOptions(const fs::path& saveDir) {
    app::HostOptions o = test_support::headlessOptions(saveDir);
    o.seed = 7;
    o.sceneName = "demo";
    return o;
}

// The first draw of a started scene's random source.
int firstDraw(const app::HostOptions& options) {
    int drawn = 0;
    {
        app::GameHost host(options);
        EXPECT_TRUE(host.start()) << host.error();
        // The range spans over a billion values, so two differently seeded runs are very unlikely
        // to draw the same number by chance.
        drawn = host.scene().random().range(0, 1 << 30);
    }
    fs::remove_all(options.saveDir);
    return drawn;
}

}  // namespace

// Without --seed a window run is a new sea each launch; a headless run repeats; a given
// seed repeats in either.
TEST(Host, AWindowSeedsFromTheClockAndHeadlessRunsRepeat) {
    // The variable stays set for the rest of the process, so a window opened by a later test uses
    // the dummy driver too.
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window without a display
    struct Launch {
        bool headless;
        // Left empty, it stands for a launch without a seed and replaces the fixed one from
        // demoOptions().
        std::optional<std::uint64_t> seed;
    };
    auto draw = [](Launch launch) {
        app::HostOptions o = demoOptions(test_support::uniqueTempDir("squid-e2e-seed"));
        o.headless = launch.headless;
        o.seed = launch.seed;
        return firstDraw(o);
    };
    EXPECT_EQ(draw({true, {}}), draw({true, {}}));
    // Shows why headless runs repeat: without a seed they behave as if 1 had been given.
    EXPECT_EQ(draw({true, {}}), draw({true, 1}));
    EXPECT_EQ(draw({false, 7}), draw({false, 7}));
    EXPECT_EQ(draw({false, 7}), draw({true, 7}));
    EXPECT_NE(draw({false, {}}), draw({false, {}}));
}

// A headless run without a save folder of its own saves into a temporary one, and takes
// it away again when it ends.
TEST(Host, AHeadlessRunRemovesItsTemporarySaveFolder) {
    auto options = demoOptions({});
    options.sceneName = "game";
    fs::path used;
    {
        app::GameHost host(options);
        ASSERT_TRUE(host.start()) << host.error();
        host.advance(1.0f);
        host.quit();
        // The folder's name is known only through the host, so it is copied out before the host is
        // gone.
        used = host.saveDir();
        ASSERT_FALSE(used.empty());
        // Without this check, the one after the block would also pass for a folder that was never
        // made.
        EXPECT_TRUE(fs::exists(used / "encSaveData.es3")) << "the run saved where it said";
    }
    EXPECT_FALSE(fs::exists(used)) << used;
}

TEST(Host, HeadlessDemoSteersTheBodyWithTheJoystick) {
    const test_support::ScopedTempDir saves("squid-e2e-steer");
    app::GameHost host(demoOptions(saves.path()));
    ASSERT_TRUE(host.start()) << host.error();
    engine::GameObject* squid = host.scene().find("Squid");
    ASSERT_NE(squid, nullptr);
    host.advance(1.0f);
    const engine::Vec2 start = squid->position();
    host.setJoystick(1.0f, 0.0f);
    // The body must cover more than 2 units in these 2 s; only the x axis is checked, as the stick
    // points straight right.
    host.advance(2.0f);
    EXPECT_GT(squid->position().x, start.x + 2.0f);
    host.setJoystick(0.0f, 0.0f);
    // The chains hang below the body and follow it.
    engine::GameObject* chain = host.scene().find("Squid/Chain L");
    ASSERT_NE(chain, nullptr);
    // The count is unsigned, so with no children the index below would wrap round to a huge
    // number.
    ASSERT_GT(chain->childCount(), 0u);
    host.advance(3.0f);
    const engine::GameObject* tip = chain->child(chain->childCount() - 1);
    // World y grows upwards, so hanging below the body means a smaller y.
    EXPECT_LT(tip->position().y, squid->position().y);
    // The limit works out at 5.6 * 1.1 + 1 = 7.16 units, so a chain that came loose or stretched
    // far would fail.
    EXPECT_LT(engine::distance(tip->position(), squid->position()), 14 * 0.4f * 1.1f + 1.0f);
}

TEST(Host, HeadlessScreenshotShowsTheScene) {
    const test_support::ScopedTempDir saves("squid-e2e-shot");
    app::GameHost host(demoOptions(saves.path()));
    ASSERT_TRUE(host.start()) << host.error();
    host.advance(0.5f);
    // Saved inside the run's own folder, the picture is removed together with it.
    const fs::path file = host.saveDir() / "shot.png";
    ASSERT_TRUE(host.saveScreenshot(file));
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    ASSERT_NE(raw, nullptr);
    // One fixed format of four bytes per pixel lets the loop read each pixel as a single 32-bit
    // value, whatever the file held. The result is a new surface, so the loaded one can be freed
    // at once.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 540);
    EXPECT_EQ(img->h, 960);
    // Not blank: the sea background plus sprites give many distinct colours.
    std::set<Uint32> colours;
    const auto* px = static_cast<const Uint32*>(img->pixels);
    // Every fourth pixel each way gives 135 by 240 samples. The pitch is a row's length in bytes
    // and may include padding, so it is divided by 4 to step by rows instead of using the width.
    for (int y = 0; y < img->h; y += 4)
        for (int x = 0; x < img->w; x += 4) colours.insert(px[y * (img->pitch / 4) + x]);
    SDL_FreeSurface(img);
    EXPECT_GT(colours.size(), 20u);
}

TEST(Host, AMissingSceneStopsStartUpWithAClearMessage) {
    const test_support::ScopedTempDir saves("squid-e2e-missing");
    auto options = demoOptions(saves.path());
    options.sceneName = "no_such_scene";
    app::GameHost host(options);
    // A missing scene is reported by the return value, and the reason is left in error(), which
    // must name the file that was looked for.
    EXPECT_FALSE(host.start());
    EXPECT_NE(host.error().find("no_such_scene.json"), std::string::npos) << host.error();
}

TEST(Host, ClickUiTapsAShownElementAndRefusesAHiddenOne) {
    const test_support::ScopedTempDir saves("squid-e2e-click");
    app::GameHost host(demoOptions(saves.path()));
    ASSERT_TRUE(host.start()) << host.error();
    host.frames(2);
    engine::GameObject* panel = host.scene().find("UI/layer_panel/panel");
    ASSERT_NE(panel, nullptr);
    // The panel was found just above, so this refusal is about its being hidden, while the next
    // path names nothing at all. Both give false.
    EXPECT_FALSE(host.clickUi("UI/layer_panel/panel")) << "a hidden element is not clicked";
    EXPECT_FALSE(host.clickUi("UI/no/such/thing"));
    EXPECT_TRUE(host.clickUi("UI/hud/open"));
    // No frame runs after the click, so the button's effect must be in place when clickUi()
    // returns.
    EXPECT_TRUE(panel->activeInHierarchy());
}
