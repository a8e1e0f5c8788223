#include "app/software_display.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string_view>

namespace app {

bool openGlIsSoftware(SDL_Window* window) {
    const char* forced = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && std::string_view(forced) != "0" && std::string_view(forced) != "false")
        return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // Direct rendering on X comes through the DRI3 extension (or DRI2 on older servers).
    int opcode = 0, event = 0, error = 0;
    return !XQueryExtension(info.info.x11.display, "DRI3", &opcode, &event, &error) &&
           !XQueryExtension(info.info.x11.display, "DRI2", &opcode, &event, &error);
#else
    (void)window;
    return false;
#endif
}

}  // namespace app
