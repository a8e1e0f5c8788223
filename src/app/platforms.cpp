/*
 * Picks the platform behind the host: the headless option wins in every build, otherwise
 * Emscripten gets the browser page and the rest the desktop window.
 */
#include "app/browser_page.hpp"
#include "app/desktop_window.hpp"
#include "app/game_host.hpp"
#include "app/headless_screen.hpp"

namespace app {

std::unique_ptr<HostPlatform> makePlatform(GameHost& host) {
    if (host.options().headless)
        return std::make_unique<HeadlessScreen>(host, host.options().windowSize);
#ifdef __EMSCRIPTEN__
    return std::make_unique<BrowserPage>(host);
#else
    return std::make_unique<DesktopWindow>(host);
#endif
}

}  // namespace app
