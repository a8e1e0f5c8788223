/*
 * Finds the folder the game data is read from. On Android it unpacks the bundled data into
 * internal storage and returns that folder; elsewhere it asks SDL for the program's folder,
 * derives the candidate folders and takes the first that looks like game data. Failure is an empty
 * result with a message for the player.
 */
#include "app/data_location.hpp"

#include <SDL.h>

#include <system_error>

#include "app/bundled_data.hpp"

#ifndef SQUID_SHARE_DATA_FROM_BIN
// Relative to the program's folder; a build can define its own value.
#define SQUID_SHARE_DATA_FROM_BIN "../share/squid/data"
#endif

namespace app {

namespace fs = std::filesystem;

std::vector<fs::path> dataFolderCandidates(const fs::path& programDir) {
    // Without this, an empty folder would give relative candidates, searched from whatever the
    // working directory is.
    if (programDir.empty()) return {};
    // For /usr/bin the second candidate is /usr/share/squid/data; normalizing resolves the ".." in
    // the text without touching the disk.
    return {programDir / "data", (programDir / SQUID_SHARE_DATA_FROM_BIN).lexically_normal()};
}

bool isDataFolder(const fs::path& folder) {
    // The error_code overloads do not throw on a file system error, so a folder that cannot be
    // examined counts as holding no data.
    std::error_code ec;
    return fs::is_regular_file(folder / "Scene" / "game.json", ec) &&
           fs::is_directory(folder / "Json", ec);
}

std::optional<fs::path> findDataFolder(const fs::path& programDir) {
    for (const fs::path& candidate : dataFolderCandidates(programDir))
        if (isDataFolder(candidate)) return candidate;
    return std::nullopt;
}

std::optional<fs::path> locateDataFolder(std::string& problem) {
#ifdef __ANDROID__
    const char* storage = SDL_AndroidGetInternalStoragePath();
    if (storage == nullptr) {
        problem = std::string("no internal storage: ") + SDL_GetError();
        return std::nullopt;
    }
    // Not "data": SDL opens a relative path from the internal storage before the assets, so
    // an unpacked "data" would hide the package's own after an update.
    const fs::path folder = fs::path(storage) / "unpacked_data";
    if (!unpackBundledData("data", folder, problem)) return std::nullopt;
    return folder;
#else
    const fs::path programDir = programFolder();
    if (auto found = findDataFolder(programDir)) return found;
    // With no program folder there are no candidates, and the message lists no paths.
    problem = "no game data beside the program or in its share folder (looked in";
    for (const fs::path& candidate : dataFolderCandidates(programDir))
        problem += " " + candidate.string();
    problem += "); give --data-dir";
    return std::nullopt;
#endif
}

fs::path programFolder() {
    // SDL hands over ownership of this string, so it is copied into the path before being freed.
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    fs::path folder = base;
    SDL_free(base);
    return folder;
}

}  // namespace app
