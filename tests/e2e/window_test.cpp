#include <gtest/gtest.h>

#include "support/headless_options.hpp"
#include "support/temp_dir.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adapters/paths.hpp"
#include "app/desktop_window.hpp"
#include "app/game_host.hpp"
#include "app/window_memory.hpp"
#include "core/game_manager.hpp"

namespace fs = std::filesystem;

namespace {

app::DesktopWindow& window(app::GameHost& host) {
    return *app::DesktopWindow::of(host);
}

// The shipped game in a real window of SDL's display-less video driver.
std::unique_ptr<app::GameHost> openWindow(const fs::path& saveDir, bool sizeGiven = false) {
    // SDL reads this variable when its video starts, so it must be set before the host does. It
    // stays set for the rest of the process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    app::HostOptions o = test_support::headlessOptions(saveDir);
    o.headless = false;
    o.windowSizeGiven = sizeGiven;
    auto host = std::make_unique<app::GameHost>(o);
    EXPECT_TRUE(host->start()) << host->error();
    return host;
}

void pushWindowEvent(app::GameHost& host, SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    e.window.windowID = SDL_GetWindowID(window(host).window());
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void sendKey(SDL_Keycode key, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Both events are queued before a frame runs, so a single windowFrame() can take in the whole key
// press.
void pressKey(SDL_Keycode key) {
    sendKey(key, SDL_KEYDOWN);
    sendKey(key, SDL_KEYUP);
}

app::WindowSize sizeOf(app::GameHost& host) {
    app::WindowSize size;
    SDL_GetWindowSize(window(host).window(), &size.width, &size.height);
    return size;
}

bool fullscreen(app::GameHost& host) {
    return window(host).fullscreen();
}

}  // namespace

// Minimising the window or leaving it for another is a phone app leaving the screen: the
// game saves at once, no game time passes until it comes back, and what was held when it
// left is let go.
TEST(Window, GoingToTheBackgroundSavesAndStopsTheGameUntilItComesBack) {
    struct Case {
        const char* name;
        SDL_WindowEventID away, back;
    };
    for (const Case& c : {Case{"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                          Case{"minimise", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
        SCOPED_TRACE(c.name);
        test_support::ScopedTempDir saves("squid-e2e-window");
        auto host = openWindow(saves.path());
        while (!(core::GameManager::getGm() && core::GameManager::getGm()->isInit()))
            ASSERT_TRUE(window(*host).frame());
        const fs::path saveFile = saves.path() / adapters::kSaveFileName;
        fs::remove(saveFile);

        // The player is steering when the game leaves; the key comes up in another window.
        sendKey(SDLK_RIGHT, SDL_KEYDOWN);
        ASSERT_TRUE(window(*host).frame());
        ASSERT_GT(host->scene().input().keyboardAxes.x, 0.0f);
        pushWindowEvent(*host, c.away);
        ASSERT_TRUE(window(*host).frame());
        EXPECT_TRUE(host->inBackground());
        EXPECT_TRUE(fs::exists(saveFile)) << "no save on going to the background";
        const double away = host->scene().clock().time;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(window(*host).frame());
        EXPECT_EQ(host->scene().clock().time, away);

        pushWindowEvent(*host, c.back);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(window(*host).frame());
        EXPECT_FALSE(host->inBackground());
        EXPECT_GT(host->scene().clock().time, away);
        EXPECT_EQ(host->scene().input().keyboardAxes.x, 0.0f) << "the squid swims on by itself";
    }
}

// Fullscreen covers the display with the window itself, so it holds without a window
// manager to grant it, and F11 again gives back the window as it was.
TEST(Window, F11TogglesFullscreen) {
    test_support::ScopedTempDir saves("squid-e2e-window");
    auto host = openWindow(saves.path());
    SDL_SetWindowSize(window(*host).window(), 500, 700);
    ASSERT_TRUE(window(*host).frame());
    ASSERT_FALSE(fullscreen(*host));
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    for (const bool expected : {true, false, true}) {
        pressKey(SDLK_F11);
        ASSERT_TRUE(window(*host).frame());
        EXPECT_EQ(fullscreen(*host), expected);
        const app::WindowSize size = sizeOf(*host);
        const app::WindowSize wanted =
            expected ? app::WindowSize{display.w, display.h} : app::WindowSize{500, 700};
        EXPECT_EQ(size.width, wanted.width);
        EXPECT_EQ(size.height, wanted.height);
    }
}

// The next run opens at the size the player left the window at, also when they left it
// fullscreen; a size asked for on the command line wins.
TEST(Window, TheNextRunOpensAtTheSizeThePlayerLeftTheWindowAt) {
    struct Case {
        const char* name;
        bool leaveFullscreen;
        bool sizeGiven;
        app::WindowSize expected;
    };
    const app::WindowSize left{640, 720};
    const app::HostOptions defaults;
    const app::WindowSize given{static_cast<int>(defaults.windowSize.x),
                                static_cast<int>(defaults.windowSize.y)};
    for (const Case& c :
         {Case{"windowed", false, false, left}, Case{"left fullscreen", true, false, left},
          Case{"size given", false, true, given}}) {
        SCOPED_TRACE(c.name);
        test_support::ScopedTempDir saves("squid-e2e-window");
        {
            auto host = openWindow(saves.path());
            SDL_SetWindowSize(window(*host).window(), left.width, left.height);
            ASSERT_TRUE(window(*host).frame());
            if (c.leaveFullscreen) {
                pressKey(SDLK_F11);
                ASSERT_TRUE(window(*host).frame());
                ASSERT_TRUE(fullscreen(*host));
            }
            host->quit();
        }
        auto next = openWindow(saves.path(), c.sizeGiven);
        EXPECT_EQ(sizeOf(*next), c.expected);
        EXPECT_FALSE(fullscreen(*next));
    }
}

// A window too short for the interface's texts to be read is held at a small phone's size;
// larger ones are left as asked.
TEST(Window, TheWindowIsNeverSmallerThanASmallPhone) {
    struct Case {
        app::WindowSize asked, kept;
    };
    for (const Case& c : {Case{{540, 500}, {540, 640}}, Case{{200, 300}, {360, 640}},
                          Case{{800, 700}, {800, 700}}}) {
        SCOPED_TRACE(std::to_string(c.asked.width) + "x" + std::to_string(c.asked.height));
        test_support::ScopedTempDir saves("squid-e2e-window");
        auto host = openWindow(saves.path());
        SDL_SetWindowSize(window(*host).window(), c.asked.width, c.asked.height);
        ASSERT_TRUE(window(*host).frame());
        EXPECT_EQ(sizeOf(*host), c.kept);
    }
}
