/*
 * Prepares the sea the benchmarks play in and reads figures back from the running game. startSea
 * ties it together: writeSave fills a folder with a save and preferences, then a headless host
 * starts on that folder and steps one frame. The fish levels and gate flags come from the game's
 * own JSON data, so they follow that data when it changes. The counting functions only read the
 * scene or the game manager, so they can be called between frames.
 */
#include "sea_setup.hpp"

#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "adapters/paths.hpp"
#include "adapters/preferences.hpp"
#include "adapters/save_store.hpp"
#include "core/game_manager.hpp"
#include "core/progress_tables.hpp"
#include "core/squid_generation.hpp"
#include "core/store_keys.hpp"
#include "core/time_text.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"

namespace bench {

namespace fs = std::filesystem;

namespace {

// Every fish of the table at its last book level (the length of its count_coin list).
core::FishLevelTable fullBook() {
    core::FishLevelTable book;
    std::ifstream in(dataDir() / "Json" / "fish_info.json");
    // With exceptions off, a missing or malformed file gives a discarded value instead of a throw,
    // and the book comes back empty.
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (table.is_discarded() || !table.contains("fish_list")) return book;
    for (const auto& fish : table["fish_list"]) {
        // A list of five coin counts makes level 5; a fish with no such list still enters the
        // book, at level 0.
        const auto coins = fish.find("count_coin");
        const int last =
            coins != fish.end() && coins->is_array() ? static_cast<int>(coins->size()) : 0;
        book.add({fish.value("key", std::string()), last});
    }
    return book;
}

// The levels that open the sea's gates, from the scene's gate objects.
std::vector<int> gateLevels() {
    std::vector<int> levels;
    std::ifstream in(dataDir() / "Scene" / "game.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded()) return levels;
    // Walks the whole tree: gates are wherever the sea map puts them.
    auto walk = [&levels](const nlohmann::json& object, auto& self) -> void {
        // Objects without components or children yield empty arrays here, so leaves end the
        // recursion without a special case.
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", std::string()) == "GateInGame")
                levels.push_back(component.value("followLevel", 0));
        for (const auto& child : object.value("children", nlohmann::json::array()))
            self(child, self);
    };
    for (const auto& object : scene.value("objects", nlohmann::json::array())) walk(object, walk);
    return levels;
}

// Counts below `obj` but not `obj` itself. An inactive child is skipped with its whole subtree,
// even if objects under it are active themselves.
int liveFishCount(const engine::GameObject& obj) {
    int n = 0;
    for (const auto& child : obj.children()) {
        if (!child->activeSelf()) continue;
        if (child->compareTag("fish")) ++n;
        n += liveFishCount(*child);
    }
    return n;
}

}  // namespace

fs::path dataDir() {
    return fs::path(SQUID_SOURCE_DIR) / "data";
}

void writeSave(const fs::path& folder, const SquidSetup& setup, engine::WallClock::TimePoint now) {
    const engine::WallClock::TimePoint quit = now - std::chrono::hours{24};
    // Must come before the dataFile calls below, which are given a file name and no folder.
    adapters::setDataFolder(folder);
    core::SquidGeneration squid;
    squid.current_generation = setup.generation;
    squid.current_level = setup.level;
    squid.current_tier = setup.tier;
    squid.current_mutant_long_leg = setup.mutantLegs;
    squid.is_ads_buff = true;
    squid.left_ads_buff_time = 1.0e6f;  // auto-move for the whole run
    squid.is_ending = true;             // the whale's ending was seen: no notice stops the sea
    adapters::SaveStore store(
        adapters::SaveSettings{.file = adapters::dataFile(adapters::kSaveFileName)});
    store.open();
    store.putString(core::kSaveSquidGeneration, squid.toJson());
    store.putString(core::kSaveFishLevel, core::toJson(fullBook()));
    // Today's date here keeps the welcome away, while the quit time below, 24 hours earlier, is
    // what gives the zones a day to catch up on.
    store.putString(core::kSaveLastAccessTime, core::formatStoredDate(now));
    store.save();
    adapters::Preferences prefs(adapters::dataFile(adapters::kPreferencesFileName));
    prefs.setString(core::kPrefQuitTime, core::formatStoredTime(quit));
    // Gates that share a level share a key, so a repeated level just sets the same flag again.
    for (const int level : gateLevels()) prefs.setInt(core::prefIsGateBreakKey(level), 1);
    // The event notice was read long ago, so a pumpkin eaten does not stop the sea for it.
    prefs.setInt(core::kPrefEventHalloweenInfo, 1);
    prefs.setInt(core::kPrefTutoCoin, 1);
    prefs.setInt(core::kPrefTutoDna, 1);
}

fs::path uniqueTempDir() {
    std::string pattern = (fs::temp_directory_path() / "squid-sea-bench-XXXXXX").string();
    // mkdtemp creates the folder and replaces the X's in place, so `pattern` holds the real name
    // afterwards.
    if (mkdtemp(pattern.data())) return pattern;
    return fs::temp_directory_path() / "squid-sea-bench";
}

int liveFishCount(engine::Scene& scene) {
    int n = 0;
    // Roots are tested here because the recursive overload leaves out its own argument: an active
    // fish root with two active fish below it gives 1 + 2 = 3.
    for (const auto& root : scene.roots())
        if (root->activeSelf()) n += (root->compareTag("fish") ? 1 : 0) + liveFishCount(*root);
    return n;
}

// A running total over all kinds, so callers subtract two readings: 120 then 420 an hour later is
// 300 meals, or 5 a minute.
long long fishEaten(const core::GameManager& gm) {
    long long n = 0;
    for (const core::FishCount& f : gm.fishCount) n += f.count;
    return n;
}
std::unique_ptr<app::GameHost> startSea(const SquidSetup& setup, const fs::path& saveDir,
                                        engine::WallClock::TimePoint now, std::string& error) {
    writeSave(saveDir, setup, now);
    app::HostOptions options;
    options.headless = true;
    options.dataDir = dataDir();
    options.saveDir = saveDir;
    auto host = std::make_unique<app::GameHost>(options);
    if (!host->start()) {
        error = "the game did not start: " + host->error();
        return nullptr;
    }
    // Set before the first frame, so that frame runs at the same `now` the save's times were
    // computed from.
    host->setWallClock(now);
    host->frames(1);
    return host;
}

double threadSeconds() {
    timespec t{};
    // Time asleep and work on other threads are not counted, so only differences between readings
    // on one thread mean anything.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace bench
