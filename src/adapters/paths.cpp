/*
 * Resolves where the game's files live: a folder set by the host wins, otherwise SDL's preference
 * path is used. The override is looked up at each call, so setting or resetting it affects later
 * paths but not those already handed out.
 */
#include "adapters/paths.hpp"

#include <SDL.h>

#include <optional>
#include <system_error>

#include "adapters/file_io.hpp"
#include "engine/log.hpp"

namespace adapters {

namespace {

std::optional<std::filesystem::path>& overriddenFolder() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

std::filesystem::path platformFolder() {
    // The lambda runs once, so SDL is asked a single time and the answer, including the working
    // folder fallback, holds for the whole run.
    static const std::filesystem::path folder = [] {
        // The organisation and app names match the notification channel "quillmar_squid".
        char* pref = SDL_GetPrefPath("quillmar", "squid");
        if (pref == nullptr) {
            engine::log().warn("no preference path from SDL ({}); using the working folder",
                               SDL_GetError());
            return std::filesystem::current_path() / "save";
        }
        std::filesystem::path result = pref;
        SDL_free(pref);
        return result;
    }();
    return folder;
}

}  // namespace

std::filesystem::path dataFolder() {
    return overriddenFolder() ? *overriddenFolder() : platformFolder();
}

void setDataFolder(std::filesystem::path folder) {
    overriddenFolder() = std::move(folder);
}

void resetDataFolder() {
    overriddenFolder().reset();
}

std::filesystem::path dataFile(std::string_view name) {
    const std::filesystem::path folder = dataFolder();
    std::string problem;
    // A failure is only logged; the path is still returned, and the caller meets the error when it
    // opens the file.
    if (!makePrivateFolder(folder, &problem))
        engine::log().warn("cannot create data folder {}", problem);
    return folder / name;
}

}  // namespace adapters
