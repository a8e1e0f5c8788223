#include "app/desktop_window.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "app/game_host.hpp"
#include "app/sdl_input.hpp"
#include "app/software_display.hpp"
#include "app/window_memory.hpp"
#include "engine/log.hpp"
#include "engine/render/sdl_backend.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"

namespace app {

namespace fs = std::filesystem;
using engine::Vec2;

DesktopWindow::DesktopWindow(GameHost& host) : host_(host) {}

DesktopWindow::~DesktopWindow() {
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

DesktopWindow* DesktopWindow::of(GameHost& host) {
    return dynamic_cast<DesktopWindow*>(&host.platform());
}

int DesktopWindow::preloadThreadsWhileOpening() const {
    // A window's renderer starts slower with every thread that rasterises beside it (they
    // contend for the same memory), so only a few do until it is up.
    constexpr int kThreadsWhileTheWindowOpens = 2;
    return kThreadsWhileTheWindowOpens;
}

bool DesktopWindow::open(std::string& error) {
    const HostOptions& options = host_.options();
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // A finger is the pointer (and so the joystick), and the phone's back key reaches the
    // game as the back key instead of closing it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    sdlVideo_ = true;
    WindowSize size{static_cast<int>(options.windowSize.x), static_cast<int>(options.windowSize.y)};
    if (!options.windowSizeGiven)
        size = readWindowSize(host_.saveDir() / kWindowFileName).value_or(size);
    window_ =
        SDL_CreateWindow("Squid Sea", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                         size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    // The interface scales to fit the 1080 x 1920 reference in the window, so a window
    // much shorter than a small phone would draw its texts too small to read.
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    setWindowIcon();
    // A renderer the player or a tester names (SDL_RENDER_DRIVER) is SDL's to pick.
    const bool software = !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && openGlIsSoftware(window_);
    if (software) {
        // The window's pixels then go straight to the display, not through OpenGL either.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    rendererVsyncs_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    engine::log().info("renderer: {}{}", info.name ? info.name : "?",
                       software ? " (the display has no direct rendering)" : "");
    backend_ = std::make_unique<engine::SdlRenderBackend>(renderer_);
    return true;
}

void DesktopWindow::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        engine::log().warn("cannot open {}: {}", url, SDL_GetError());
}

int DesktopWindow::run() {
    while (frame()) {
    }
    return host_.error().empty() ? 0 : 1;
}

bool DesktopWindow::frame() {
    if (host_.quitRequested()) return false;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    if (lastFrameCounter_ == 0) lastFrameCounter_ = frameStart;
    pollEvents();
    if (host_.quitRequested()) return false;
    if (host_.inBackground()) {
        // Nothing of the game runs in the background; wake for the event that brings it
        // back. A script's clock goes on, so that its foreground comes when it is due.
        SDL_WaitEventTimeout(nullptr, 100);
        host_.stepFrame(static_cast<float>((SDL_GetPerformanceCounter() - frameStart) / freq));
        lastFrameCounter_ = 0;  // the time away is no frame time
        // The window shows the game as it was left, also after another window covered it.
        if (exposed_) host_.draw();
        exposed_ = false;
        return true;
    }
    const float dt = static_cast<float>((frameStart - lastFrameCounter_) / freq);
    lastFrameCounter_ = frameStart;
    host_.stepFrame(dt);
    if (host_.quitRequested()) return false;
    host_.draw();
    applyDisplaySettings();
    // Without vsync, hold the game's target frame rate instead of spinning.
    const engine::Application& app = host_.application();
    const int target = std::max(1, app.targetFrameRate);
    const double spent = (SDL_GetPerformanceCounter() - frameStart) / freq;
    const double budget = 1.0 / target;
    if ((!app.vsync || !rendererVsyncs_) && spent < budget)
        SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    return true;
}

void DesktopWindow::applyDisplaySettings() {
    const engine::Application& app = host_.application();
    if (app.vsync != vsyncApplied_) {
        // A renderer without vsync (the software one) refuses; the loop then holds the rate.
        rendererVsyncs_ = SDL_RenderSetVSync(renderer_, app.vsync ? 1 : 0) == 0 && app.vsync;
        vsyncApplied_ = app.vsync;
    }
    if (app.screenMaySleep)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void DesktopWindow::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                host_.quit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                host_.enterBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                host_.enterForeground();
                break;
            case SDL_WINDOWEVENT:
                onWindowEvent(e.window);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat &&
                    !host_.scene().input().textInputWanted) {
                    toggleFullscreen();
                    break;
                }
                readSdlInput(host_, e);
                break;
            default:
                readSdlInput(host_, e);
                break;
        }
    }
    finishSdlInput(host_, window_);
}

void DesktopWindow::onWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            exposed_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            host_.enterBackground();
            break;
        // A window comes back restored, maximised or just shown again, as the desktop likes.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            host_.enterForeground();
            break;
        default:
            break;
    }
}

// Fullscreen is a borderless window over the whole display, set by hand rather than
// asked of the window manager: a desktop without one (a kiosk, a bare X server) ignores
// that request while SDL takes the screen's size as granted, so the game drew a
// screen-sized frame into the old window and showed only its corner.
void DesktopWindow::toggleFullscreen() {
    if (windowed_) {
        const SDL_Rect r = *windowed_;
        windowed_.reset();
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, r.w, r.h);
        SDL_SetWindowPosition(window_, r.x, r.y);
        return;
    }
    SDL_Rect display{};
    const int index = SDL_GetWindowDisplayIndex(window_);
    if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) {
        engine::log().warn("cannot switch fullscreen on: {}", SDL_GetError());
        return;
    }
    SDL_Rect r{};
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.w, &r.h);
    windowed_ = r;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
}

void DesktopWindow::setWindowIcon() {
    const fs::path file = host_.options().dataDir / "Img" / "App" / "icon.svg";
    SDL_Surface* icon = IMG_Load(file.string().c_str());
    if (!icon) {
        engine::log().warn("no window icon from {}: {}", file.string(), IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void DesktopWindow::keepForNextRun() {
#ifdef __ANDROID__
    return;  // a phone's window is its screen
#endif
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    WindowSize size{w, h};
    // Fullscreen is the screen's size; the next run opens at the window's own.
    if (windowed_)
        size = {windowed_->w, windowed_->h};
    else if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED))
        return;
    writeWindowSize(host_.saveDir() / kWindowFileName, size);
}

}  // namespace app
