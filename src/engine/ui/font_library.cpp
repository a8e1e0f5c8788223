/*
 * Keeps one process-wide cache of SDL_ttf fonts keyed by path and pixel size. The first request
 * starts the library; a failed start is remembered, and later requests then return nullptr without
 * another try. Handles belong to the cache, so callers share them and must not close them.
 */
#include "engine/ui/font_library.hpp"

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "engine/log.hpp"

namespace engine {

namespace {

struct Fonts {
    std::map<std::pair<std::string, int>, TTF_Font*> open;  // nullptr: failed, not retried
    bool started = false;
    bool failed = false;

    ~Fonts() {
        // Fonts are closed before TTF_Quit, because closing one needs the library still running.
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
        if (started) TTF_Quit();
    }
};

Fonts& fonts() {
    static Fonts instance;
    return instance;
}

}  // namespace

TTF_Font* FontLibrary::font(const std::filesystem::path& file, int pixelSize) {
    Fonts& f = fonts();
    if (!f.started && !f.failed) {
        if (TTF_Init() != 0) {
            log().error("text: cannot start the font library ({})", TTF_GetError());
            f.failed = true;
        } else {
            f.started = true;
        }
    }
    if (!f.started || pixelSize <= 0) return nullptr;
    // Lookup and insertion in one step: the same file at 24 and 32 px makes two entries.
    auto [it, added] = f.open.try_emplace({file.string(), pixelSize}, nullptr);
    if (added) {
        it->second = TTF_OpenFont(file.string().c_str(), pixelSize);
        if (!it->second)
            log().error("font {}: cannot be opened at {} px ({})", file.string(), pixelSize,
                        TTF_GetError());
    }
    return it->second;
}

}  // namespace engine
