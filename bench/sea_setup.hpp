#pragma once
// The sea the game benchmarks play in: a save with every fish of the book at its last
// level and every gate broken, written before the game starts, and a few counts of it.
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_host.hpp"
#include "engine/time.hpp"

namespace core {
class GameManager;
}
namespace engine {
class Scene;
}

namespace bench {

struct SquidSetup {
    const char* name;
    int generation;
    int level;
    int tier;
    int mutantLegs;
};

// The source tree's data.
std::filesystem::path dataDir();
// A save for `setup`: the squid, the full book, every gate broken, a quit a day before
// `now` (so the zones' catch-up fills the sea in the first frame) and a player already
// welcomed today (so no calendar or tutorial pauses the sea).
void writeSave(const std::filesystem::path& folder, const SquidSetup& setup,
               engine::WallClock::TimePoint now);
// A new folder in the temporary directory.
std::filesystem::path uniqueTempDir();
// The headless game on a save written for `setup` in `saveDir`, its clock at `now`, past
// its first frame; null, with `error` set, when it did not start.
std::unique_ptr<app::GameHost> startSea(const SquidSetup& setup,
                                        const std::filesystem::path& saveDir,
                                        engine::WallClock::TimePoint now, std::string& error);

int liveFishCount(engine::Scene& scene);
// This thread's processor time in seconds: a frame far longer in wall time than in it was
// preempted.
double threadSeconds();
long long fishEaten(const core::GameManager& gm);

}  // namespace bench
