/*
 * Steps the host frame by frame with nothing to show, until it quits or its script is done.
 */
#include "app/headless_screen.hpp"

#include "app/game_host.hpp"
#include "engine/log.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/resources.hpp"

namespace app {

int HostPlatform::preloadThreadsWhileOpening() const {
    return engine::Resources::spareThreads();
}

HeadlessScreen::HeadlessScreen(GameHost& host, engine::Vec2 screenSize)
    : host_(host), backend_(std::make_unique<engine::NullRenderBackend>(screenSize)) {}

// Defined here, where the backend's type is complete, as unique_ptr needs in order to delete it.
HeadlessScreen::~HeadlessScreen() = default;

bool HeadlessScreen::open(std::string&) {
    return true;
}

void HeadlessScreen::openUrl(const std::string& url) {
    engine::log().info("would open {}", url);
}

int HeadlessScreen::run() {
    while (!host_.quitRequested() && !host_.scriptDone()) host_.frames(1);
    // An error recorded by the host becomes exit code 1.
    return host_.error().empty() ? 0 : 1;
}

}  // namespace app
