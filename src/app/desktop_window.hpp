#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/host_platform.hpp"

#include <SDL_rect.h>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_WindowEvent;

namespace app {

// The game in a desktop window (and, through SDL, a phone's): the SDL window and
// renderer, the real clock, the event pump, fullscreen, and the window's size from one
// run to the next.
class DesktopWindow final : public HostPlatform {
  public:
    // The smallest the window can be made: a small phone's screen.
    static constexpr int kMinimumWidth = 360;
    static constexpr int kMinimumHeight = 640;

    explicit DesktopWindow(GameHost& host);
    ~DesktopWindow() override;

    // The desktop window of a host whose platform is one; nullptr otherwise.
    static DesktopWindow* of(GameHost& host);

    int preloadThreadsWhileOpening() const override;
    bool open(std::string& error) override;
    engine::RenderBackend& backend() override { return *backend_; }
    bool showsCoverWhileBuilding() const override { return true; }
    bool playsSound() const override { return true; }
    void openUrl(const std::string& url) override;
    void keepForNextRun() override;
    // Runs until the player closes the window.
    int run() override;

    // One frame of the window's loop (events, then a frame unless the game is in the
    // background). False once the run is over.
    bool frame();
    SDL_Window* window() const { return window_; }
    bool fullscreen() const { return windowed_.has_value(); }

  private:
    void pollEvents();
    void onWindowEvent(const SDL_WindowEvent& event);
    void toggleFullscreen();
    void setWindowIcon();
    void applyDisplaySettings();

    GameHost& host_;
    bool sdlVideo_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::RenderBackend> backend_;
    bool vsyncApplied_ = true;
    bool rendererVsyncs_ = false;  // its present waits for the display (else the loop waits)
    // Where the window was before it went fullscreen (and so whether it is): the next run
    // opens at that size.
    std::optional<SDL_Rect> windowed_;
    std::uint64_t lastFrameCounter_ = 0;
    bool exposed_ = false;  // the window must be drawn again (while no frame runs)
};

}  // namespace app
