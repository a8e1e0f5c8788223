#pragma once

#include <filesystem>

#include "app/game_host.hpp"

namespace test_support {

// The options of a headless run of the shipped game that saves into `saveDir`.
inline app::HostOptions headlessOptions(
    const std::filesystem::path& saveDir,
    const std::filesystem::path& dataDir = std::filesystem::path(SQUID_SOURCE_DIR) / "data") {
    app::HostOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.saveDir = saveDir;
    return o;
}

}  // namespace test_support
