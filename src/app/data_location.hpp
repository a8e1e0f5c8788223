#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Where the game looks for its data, given the folder its program sits in: beside the
// program (a build folder, an unpacked archive), then in the share folder of the prefix
// it was installed to (bin/squid finds share/squid/data). Nothing is taken from where
// the sources happened to be at build time, so an installed game runs from anywhere.
std::vector<std::filesystem::path> dataFolderCandidates(const std::filesystem::path& programDir);

// A folder holds the game data when it has the scenes and the balance tables.
bool isDataFolder(const std::filesystem::path& folder);

// The first candidate that holds the data; nothing when none does.
std::optional<std::filesystem::path> findDataFolder(const std::filesystem::path& programDir);

// The game data of this platform: on Android the data bundled in the package, unpacked into
// the app's own storage; elsewhere the first of the candidates above that holds it. Nothing,
// with the problem for the player's console, when there is none.
std::optional<std::filesystem::path> locateDataFolder(std::string& problem);

// The folder of the running program; empty when the platform cannot say (SDL has no base
// path on every system).
std::filesystem::path programFolder();

}  // namespace app
