#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/keen_player.hpp"
#include "core/game_manager.hpp"

namespace app {

class GameHost;

// What a designer chooses for one balance run: the squid to start from, how long it
// plays, how many fish of each level the sea keeps, and the sea's seed.
struct SimulationSettings {
    int generation = 1;
    int level = 1;
    double minutes = 10.0;
    int fishCount = 10;
    bool gen1Fixed = false;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;  // empty: found as for the game itself
    // A new game instead, played from a fresh save by a keen player (KeenPlayer) for
    // `minutes` of play; the generation, level and fish count above do not apply.
    bool newGame = false;
    // New game: minutes of play a day. After each, the player quits and comes back on the
    // next date, when the calendar gives the next day's gift.
    double dayMinutes = 60.0;
    PlayerHabits habits;
};

// The squid's state at one game minute of the run.
struct PaceSample {
    double minute = 0.0;
    int level = 0;
    int tier = 0;
    double kg = 0.0;      // weight gained since the start
    long long coins = 0;  // coins held
    long long dna = 0;    // DNA held
    int liveFish = 0;     // fish alive in the sea
};

struct SimulationResult {
    // Empty when the run finished. `badSettings`: the game refused the settings.
    std::string error;
    bool badSettings = false;
    std::vector<std::string> report;  // the lines the simulation wrote to the log
    std::vector<core::SimFish> fish;  // in the order first reported
    std::vector<PaceSample> pace;     // minute 0, every whole minute, and the end
    std::string log;                  // the game's whole development log of the run
    // New game: every reward moment, in the order they came, and the longest stretch of
    // play without a meal.
    std::vector<GameEvent> events;
    double longestHungerSeconds = 0.0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
};

// The simulation's frames: game time needs no scale headless, only frames. A frame of a
// fiftieth of a second is one physics step, so no frame runs the world's other work twice
// for nothing, nor a step twice in a row without the squid and the fish looking again.
inline constexpr float kSimFrameSeconds = 1.0f / 50.0f;
// Paused this long with nothing to close, a run gives up rather than wait for ever.
inline constexpr double kStuckSeconds = 120.0;

// The squid's state now, as a row of pace.csv (kg: what the meals tallied so far weighed).
PaceSample samplePace(const core::GameManager& gm, double minute);
std::string readTextFile(const std::filesystem::path& file);

// Presses the closing control of the topmost thing the interface shows, as a player keen to
// get back to the sea would; false when nothing is shown.
bool closeTopmostPanel(GameHost& host);

// The range check of the settings that needs no tables: empty when fine, else why not.
std::string simulationSettingsProblem(const SimulationSettings& settings);

// Plays the real game headless on a temporary save folder of its own (the player's save
// is never read or written) for the settings' minutes of game time, frames as fast as the
// machine allows. `progress` hears the fraction done now and then.
SimulationResult runSimulation(const SimulationSettings& settings,
                               const std::function<void(double)>& progress = {});

}  // namespace app
