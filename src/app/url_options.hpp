#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The options a browser page takes from its address's query, as the command line has
// them: `?seed=1&now=2026-12-24%2009:30&script=welcome.txt&frames=fixed`.
struct UrlOptions {
    std::optional<std::uint64_t> seed;
    // The local wall clock the game sees, held still ("YYYY-MM-DD HH:MM").
    std::optional<std::chrono::system_clock::time_point> now;
    // An input script served beside the page: a relative path, never above the page.
    std::string script;
    // `frames=fixed`: every frame the page draws steps 1/60 s of the game, however long it
    // really took, as a headless run does, so that a script plays the very frames it plays
    // with --headless on a machine of any speed or load (the benchmark's busy sea). By
    // default (`frames=real`) a frame steps the time that really passed.
    bool fixedFrames = false;
};

// The query (with or without its leading "?"). Unknown names are ignored, as a page
// ignores what it does not know; a value that is not what its option takes is refused,
// with `problem` naming it, so that a test never runs on a wrong seed or clock.
std::optional<UrlOptions> readUrlOptions(std::string_view query, std::string& problem);

// A query value as written in an address: "%20" and "+" are a space.
std::string decodeQueryValue(std::string_view text);

}  // namespace app
