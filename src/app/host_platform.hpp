#pragma once

#include <memory>
#include <string>

namespace engine {
class RenderBackend;
}

namespace app {

class GameHost;

// What differs between the places the game runs: the desktop window, a browser page, or
// no screen at all. The shared `GameHost` builds the scene and runs its frames; its
// platform gives it somewhere to draw, hands addresses to the system, and runs the loop.
class HostPlatform {
  public:
    virtual ~HostPlatform() = default;

    // Threads that rasterise the art while `open` runs (a renderer starting beside them
    // contends for the same memory).
    virtual int preloadThreadsWhileOpening() const;
    // Opens what the game is shown on. False, with `error` saying why, when it cannot.
    virtual bool open(std::string& error) = 0;
    virtual engine::RenderBackend& backend() = 0;
    // The screen shows the start-up cover as soon as it is open, while the scene is built.
    virtual bool showsCoverWhileBuilding() const { return false; }
    // A device that plays sound is there (headless runs keep quiet).
    virtual bool playsSound() const { return false; }
    // Hands an address to the system: a browser, or the store on a phone.
    virtual void openUrl(const std::string& url) = 0;
    // The game quits or goes to the background: keep what the next run starts from.
    virtual void keepForNextRun() {}
    // Runs the game on the platform's own loop until it ends; the exit code.
    virtual int run() = 0;
};

// The platform for the host's options: headless, or the desktop window (in a browser, the
// page).
std::unique_ptr<HostPlatform> makePlatform(GameHost& host);

}  // namespace app
