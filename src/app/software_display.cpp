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
    // Direct rendering on X comes through the DRI3 extension (DRI2 on older servers), or
    // NVIDIA's own driver's extension, which offers neither.
    for (const char* direct : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(info.info.x11.display, direct, &opcode, &event, &error)) return false;
    }
    return true;
#else
    (void)window;
    return false;
#endif
}

}  // namespace app
