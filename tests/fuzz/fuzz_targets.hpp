#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The ways a damaged or hostile file reaches the game. Each target takes any bytes, runs
// them through the game's own loading code (and the first seconds of play where the game
// would use what it loaded) and returns normally unless that code crashes: true when the
// game took the input as good content, false when it refused it. The fuzzers drive them;
// the unit tests replay the seeds and every input a fuzzer ever crashed on.
namespace fuzz {

struct Target {
    std::string_view name;  // also its folder under tests/fuzz/corpus and tests/fuzz/crashes
    bool (*run)(std::span<const std::uint8_t> bytes);
};

// The encrypted save file, byte for byte, at the start of a game.
bool runSaveFile(std::span<const std::uint8_t> bytes);
// The JSON document inside the save file, sealed with the default password.
bool runSaveJson(std::span<const std::uint8_t> bytes);
// The same two as the game's loading alone reads them, without a scene or play: the
// store opens the file, every progress record and calendar entry is read and made
// playable, what could not be read is kept aside and the store's next text written. Each
// input costs well under a millisecond, so these reach the depths that the play targets,
// a few inputs a second, never do.
bool loadSaveFile(std::span<const std::uint8_t> bytes);
bool loadSaveJson(std::span<const std::uint8_t> bytes);
// One balance table: its name ("fish_info"), a newline, then the file; the other six are
// the shipped ones.
bool runTables(std::span<const std::uint8_t> bytes);
// The plankton template, which a new game's shallows spawn.
bool runTemplate(std::span<const std::uint8_t> bytes);
// The game scene file.
bool runScene(std::span<const std::uint8_t> bytes);

inline constexpr Target kTargets[] = {
    {"save_file", runSaveFile},
    {"save_json", runSaveJson},
    {"save_file_load", loadSaveFile},
    {"save_json_load", loadSaveJson},
    {"tables", runTables},
    {"template", runTemplate},
    {"scene", runScene},
};

// The inputs a target starts from, by name: real saves (tests/fuzz/corpus/<target>, which
// a loader-only target shares with its play target) and the shipped content itself (the
// tables, data/Resources/Fish, data/Scene).
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seedsOf(std::string_view target);

}  // namespace fuzz
