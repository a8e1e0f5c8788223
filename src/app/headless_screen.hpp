#pragma once

#include <memory>

#include "app/host_platform.hpp"
#include "engine/math.hpp"

namespace app {

// No screen at all: a fixed virtual screen drawn by the null renderer, frames as fast as
// asked, addresses only logged. Tests, benchmarks and balance runs use it.
class HeadlessScreen final : public HostPlatform {
  public:
    HeadlessScreen(GameHost& host, engine::Vec2 screenSize);
    ~HeadlessScreen() override;

    bool open(std::string& error) override;
    engine::RenderBackend& backend() override { return *backend_; }
    void openUrl(const std::string& url) override;
    // Frames until the game quits or its script has run out.
    int run() override;

  private:
    GameHost& host_;
    std::unique_ptr<engine::RenderBackend> backend_;
};

}  // namespace app
