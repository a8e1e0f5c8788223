#include "app/simulation_run.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "adapters/preferences.hpp"
#include "app/game_host.hpp"
#include "app/new_game_run.hpp"
#include "core/store_keys.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"

namespace app {

namespace {

// Start-up runs its cover and first-launch scenes on real time before the squid plays.
constexpr float kSettleSeconds = 4.0f;
// What waits for a player (the first launch's story and tutorial pages, the level-up panel,
// a dialog) pauses the game. A designer's run has no one to close it, so after this much
// real time paused the runner closes it as a player keen to get back to the sea would;
// scenes that end by themselves (the level-up) are over long before.
constexpr double kPausedSeconds = 1.0;

// Plays frames of the simulation's length for `seconds` of real time, or until `done`,
// closing what pauses the game on the way. False when the game stayed stuck.
bool play(GameHost& host, core::GameManager& gm, double seconds,
          const std::function<bool()>& done) {
    const double until = host.clock() + seconds;
    double pausedSince = -1.0;
    while (host.clock() < until && host.error().empty() && !host.quitRequested()) {
        if (done && done()) return true;
        host.framesOf(1, kSimFrameSeconds);
        if (!gm.isPaused()) {
            pausedSince = -1.0;
            continue;
        }
        if (pausedSince < 0.0) pausedSince = host.clock();
        const double paused = host.clock() - pausedSince;
        if (paused > kPausedSeconds && closeTopmostPanel(host)) {
            pausedSince = -1.0;
        } else if (paused > kStuckSeconds) {
            engine::log().error("simulation: the game stayed paused with nothing to close");
            return false;
        }
    }
    return host.error().empty() && !host.quitRequested();
}

}  // namespace

// The interface's layers from the top down, and the controls that close what they show.
namespace {
constexpr const char* kLayers[] = {"layeredUI/confirm_layer", "layeredUI/tutorial",
                                   "layeredUI/cut_scene", "layeredUI/layer_panel"};
constexpr const char* kClosers[] = {"cancel", "close", "btn"};
}  // namespace

bool closeTopmostPanel(GameHost& host) {
    for (const char* layer : kLayers) {
        engine::GameObject* root = host.scene().find(layer);
        if (!root || !root->activeInHierarchy()) continue;
        const auto& shown = root->children();
        // Later children are drawn over earlier ones.
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            if (!(*it)->activeInHierarchy()) continue;
            for (const char* closer : kClosers) {
                const std::string path = std::string(layer) + "/" + (*it)->name() + "/" + closer;
                if (host.clickUi(path)) {
                    engine::log().info("simulation: {} pressed to go on playing", path);
                    return true;
                }
            }
        }
    }
    return false;
}

PaceSample samplePace(const core::GameManager& gm, double minute) {
    PaceSample s;
    s.minute = minute;
    const core::SquidGeneration& squid = gm.squidGeneration;
    s.level = squid.current_level;
    s.tier = squid.current_tier;
    s.coins = squid.current_coin;
    s.dna = squid.current_gene;
    for (const core::SimFish& fish : gm.simFishReport) s.kg += fish.kg;
    for (const auto& [key, list] : gm.zoneFishList) s.liveFish += gm.getLiveFishCount(key);
    return s;
}

std::string readTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string simulationSettingsProblem(const SimulationSettings& settings) {
    if (settings.newGame) {
        if (!(settings.minutes > 0.0) || settings.minutes > 100000.0)
            return "the minutes must be above 0 and at most 100000";
        if (!(settings.dayMinutes >= 1.0) || settings.dayMinutes > 100000.0)
            return "the minutes a day must be 1 to 100000";
        return {};
    }
    if (std::string problem =
            core::simSettingsProblem(settings.gen1Fixed, settings.generation, settings.level);
        !problem.empty())
        return problem;
    if (!(settings.minutes > 0.0) || settings.minutes > 100000.0)
        return "the minutes must be above 0 and at most 100000";
    if (settings.fishCount < 1 || settings.fishCount > 1000)
        return "the fish count must be 1 to 1000";
    return {};
}

SimulationResult runSimulation(const SimulationSettings& settings,
                               const std::function<void(double)>& progress) {
    SimulationResult result;
    if (result.error = simulationSettingsProblem(settings); !result.error.empty()) {
        result.badSettings = true;
        return result;
    }
    if (settings.newGame) return runNewGame(settings, progress);
    const auto wallStart = std::chrono::steady_clock::now();
    HostOptions options;
    options.headless = true;
    options.dataDir = settings.dataDir;
    options.seed = settings.seed;
    // The run's log stays in its own folder; the terminal shows the progress.
    options.logToConsole = false;
    options.drawn = false;
    // No save folder given: the host makes a temporary one and removes it at the end.
    GameHost host(options);
    if (!host.start()) {
        result.error = host.error();
        return result;
    }
    core::GameManager* gm = host.gameManager();
    // A squid of that lineage has broken every gate up to the furthest level it reached, and
    // gates stay broken; the fresh save must say so before the gates first look.
    if (gm) {
        const int furthest =
            settings.gen1Fixed ? settings.level : std::max(settings.level, settings.generation - 1);
        for (int level = 1; level <= furthest; ++level)
            gm->prefs().setInt(core::prefIsGateBreakKey(level), 1);
    }
    host.frames(1);
    // The simulation starts in play, as from the debug panel: the cover gone and the first
    // launch's story and pages closed.
    if (gm && gm->isInit()) {
        const double settled = host.clock() + kSettleSeconds;
        play(host, *gm, kStuckSeconds, [&] { return host.clock() >= settled && !gm->isPaused(); });
    }
    if (!gm || !gm->isInit() || !host.error().empty()) {
        result.error = host.error().empty() ? "the game did not start" : host.error();
        return result;
    }
    gm->gen1Fixed = settings.gen1Fixed;
    gm->simGeneration = settings.generation;
    gm->simLevel = settings.level;
    gm->simFishCountConst = settings.fishCount;
    gm->simTimeMin = static_cast<float>(settings.minutes);
    gm->simSpeed = 1.0f;  // the frames already run as fast as they can
    if (std::string problem = gm->simStartProblem(); !problem.empty()) {
        result.error = problem;
        result.badSettings = true;
        return result;
    }
    if (!gm->startSimulation()) {
        result.error = "the game refused to start the simulation";
        return result;
    }
    const double totalSeconds = settings.minutes * 60.0;
    result.pace.push_back(samplePace(*gm, 0.0));
    int nextMinute = 1;
    int lastPercent = -1;
    const bool played = play(host, *gm, std::numeric_limits<double>::infinity(), [&] {
        if (!gm->isSim) return true;
        const double done = gm->simTimeSecCounter;
        if (done >= nextMinute * 60.0) result.pace.push_back(samplePace(*gm, nextMinute++));
        const int percent = static_cast<int>(done * 100.0 / totalSeconds);
        if (progress && percent != lastPercent) {
            progress(done / totalSeconds);
            lastPercent = percent;
        }
        return false;
    });
    if (!played && host.error().empty()) {
        result.error = "the game stayed paused with nothing to close";
        result.log = readTextFile(host.saveDir() / "squid.log");
        return result;
    }
    if (!host.error().empty() || gm->isSim) {
        result.error =
            host.error().empty() ? "the game ended before the simulation did" : host.error();
        result.log = readTextFile(host.saveDir() / "squid.log");
        return result;
    }
    if (result.pace.back().minute < settings.minutes)
        result.pace.push_back(samplePace(*gm, settings.minutes));
    if (progress) progress(1.0);
    result.gameSeconds = totalSeconds;
    result.report = gm->simLogLines;
    for (const core::SimFish& fish : gm->simFishReport) result.fish.push_back(fish);
    engine::log().flush();
    result.log = readTextFile(host.saveDir() / "squid.log");
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

}  // namespace app
