#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/host_platform.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace app {

// The game in a browser page (built only for the browser): the page's canvas through SDL,
// the browser's own frame loop (requestAnimationFrame) driving the host's frames, the art
// rasterised in slices of those frames behind the loading screen, the page's hide and
// back gestures as a phone's background and back key, and saves kept in the browser's
// storage (the page's script mounts it at /save and flushes it).
class BrowserPage final : public HostPlatform {
  public:
    explicit BrowserPage(GameHost& host);
    ~BrowserPage() override;

    int preloadThreadsWhileOpening() const override { return 0; }
    bool open(std::string& error) override;
    engine::RenderBackend& backend() override { return *backend_; }
    bool playsSound() const override { return true; }
    void openUrl(const std::string& url) override;
    // Hands the frames to the browser's loop and returns; the page runs on after main.
    int run() override;

    // One turn of the browser's frame loop.
    void frame();
    // From the page's script.
    void pageHidden();
    void pageShown();
    void backGesture();
    int framesDrawn() const { return framesDrawn_; }
    // Each frame steps 1/60 s of the game, not the time that passed (UrlOptions::fixedFrames).
    void stepFixedFrames(bool fixed) { fixedFrames_ = fixed; }
    // The last frames' times (see squid_frame_times in web_main.cpp), and a new count.
    std::string frameTimes();
    // Runs `count` 60 Hz frames of the game straight after one another, undrawn, as the
    // native benchmark's back-to-back run does: "mean p99 frames" of their milliseconds.
    std::string timeFramesBackToBack(int count);

  private:
    GameHost& host_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::RenderBackend> backend_;
    double lastFrameMs_ = 0.0;
    bool fixedFrames_ = false;
    bool loading_ = true;
    std::size_t artTotal_ = 0;
    int framesDrawn_ = 0;
    std::vector<double> stepMs_, drawMs_;
};

}  // namespace app
