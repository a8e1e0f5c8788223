#include "app/browser_page.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "app/game_host.hpp"
#include "app/sdl_input.hpp"
#include "engine/log.hpp"
#include "engine/render/sdl_backend.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"

namespace app {

namespace {

// The page's script (web/page/squid_page.js) shows these.
EM_JS(void, pageArtProgress, (int done, int total), {
    if (window.squidPage) window.squidPage.artProgress(done, total);
});
EM_JS(void, pageReady, (), {
    if (window.squidPage) window.squidPage.ready();
});
EM_JS(void, pageEnded, (int failed), {
    if (window.squidPage) window.squidPage.ended(failed);
});
EM_JS(void, pageFlushSaves, (), {
    if (window.squidPage) window.squidPage.flushSaves();
});
EM_JS(void, pageOpen, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

// A slice of a frame for the art while the loading screen shows: most of a 60 Hz frame.
constexpr double kArtSliceSeconds = 0.012;
// Frames timed between two reads of the times.
constexpr std::size_t kTimedFrames = 10000;

void frameCallback(void* page) {
    static_cast<BrowserPage*>(page)->frame();
}

}  // namespace

BrowserPage::BrowserPage(GameHost& host) : host_(host) {}

BrowserPage::~BrowserPage() {
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool BrowserPage::open(std::string& error) {
    // A finger is the pointer (and so the joystick).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    double width = 0.0, height = 0.0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    // The canvas fills the page, in CSS pixels; SDL gives it the device's pixels behind them.
    window_ = SDL_CreateWindow("Squid Sea", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               std::max(1, static_cast<int>(width)),
                               std::max(1, static_cast<int>(height)),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open the canvas: ") + SDL_GetError();
        return false;
    }
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    backend_ = std::make_unique<engine::SdlRenderBackend>(renderer_);
    return true;
}

void BrowserPage::openUrl(const std::string& url) {
    pageOpen(url.c_str());
}

int BrowserPage::run() {
    // Frames come with the browser's painting (0: requestAnimationFrame), and main returns.
    emscripten_set_main_loop_arg(frameCallback, this, 0, false);
    return 0;
}

void BrowserPage::frame() {
    if (host_.quitRequested()) {
        emscripten_cancel_main_loop();
        pageFlushSaves();
        pageEnded(host_.error().empty() ? 0 : 1);
        return;
    }
    if (loading_) {
        // What the scene did not need at once is rasterised here, a slice a frame, while
        // the loading screen still shows, so that no frame of play waits for art.
        const std::size_t left = host_.scene().resources().preloadSlice(kArtSliceSeconds);
        artTotal_ = std::max(artTotal_, left);
        pageArtProgress(static_cast<int>(artTotal_ - left), static_cast<int>(artTotal_));
        if (left > 0) return;
        loading_ = false;
        pageReady();
        lastFrameMs_ = 0.0;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) readSdlInput(host_, e);
    finishSdlInput(host_, window_);
    if (host_.inBackground()) {
        lastFrameMs_ = 0.0;  // the time away is no frame time
        return;
    }
    const double now = emscripten_get_now();
    const float dt = lastFrameMs_ > 0.0 && !fixedFrames_
                         ? static_cast<float>((now - lastFrameMs_) / 1000.0)
                         : GameHost::kFrameSeconds;
    lastFrameMs_ = now;
    host_.stepFrame(dt);
    const double stepped = emscripten_get_now();
    if (host_.quitRequested()) return;  // ended at the next turn
    host_.draw();
    ++framesDrawn_;
    if (stepMs_.size() < kTimedFrames) {
        stepMs_.push_back(stepped - now);
        drawMs_.push_back(emscripten_get_now() - stepped);
    }
}

namespace {

// "mean p99" of milliseconds.
std::string meanAndP99(std::vector<double> ms) {
    if (ms.empty()) return "0 0";
    double sum = 0.0;
    for (const double m : ms) sum += m;
    std::sort(ms.begin(), ms.end());
    const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    return std::to_string(sum / static_cast<double>(ms.size())) + " " + std::to_string(p99);
}

}  // namespace

std::string BrowserPage::frameTimes() {
    std::string text =
        meanAndP99(stepMs_) + " " + meanAndP99(drawMs_) + " " + std::to_string(stepMs_.size());
    stepMs_.clear();
    drawMs_.clear();
    return text;
}

std::string BrowserPage::timeFramesBackToBack(int count) {
    std::vector<double> ms;
    for (int i = 0; i < count && !host_.quitRequested(); ++i) {
        const double begin = emscripten_get_now();
        host_.frames(1);
        ms.push_back(emscripten_get_now() - begin);
    }
    const std::size_t frames = ms.size();
    return meanAndP99(std::move(ms)) + " " + std::to_string(frames);
}

void BrowserPage::pageHidden() {
    host_.enterBackground();
    pageFlushSaves();
}

void BrowserPage::pageShown() {
    host_.enterForeground();
}

void BrowserPage::backGesture() {
    host_.scene().input().backPressed = true;
}

}  // namespace app
