#include "app/data_location.hpp"

#include <SDL.h>

#include <system_error>

#ifndef SQUID_SHARE_DATA_FROM_BIN
#define SQUID_SHARE_DATA_FROM_BIN "../share/squid/data"
#endif

namespace app {

namespace fs = std::filesystem;

std::vector<fs::path> dataFolderCandidates(const fs::path& programDir) {
    if (programDir.empty()) return {};
    return {programDir / "data", (programDir / SQUID_SHARE_DATA_FROM_BIN).lexically_normal()};
}

bool isDataFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "Scene" / "game.json", ec) &&
           fs::is_directory(folder / "Json", ec);
}

std::optional<fs::path> findDataFolder(const fs::path& programDir) {
    for (const fs::path& candidate : dataFolderCandidates(programDir))
        if (isDataFolder(candidate)) return candidate;
    return std::nullopt;
}

fs::path programFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    fs::path folder = base;
    SDL_free(base);
    return folder;
}

}  // namespace app
