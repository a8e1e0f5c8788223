#include "app/desktop_window.hpp"
#include "app/game_host.hpp"
#include "app/headless_screen.hpp"

namespace app {

std::unique_ptr<HostPlatform> makePlatform(GameHost& host) {
    if (host.options().headless)
        return std::make_unique<HeadlessScreen>(host, host.options().windowSize);
    return std::make_unique<DesktopWindow>(host);
}

}  // namespace app
