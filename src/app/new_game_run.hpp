#pragma once

#include <functional>

#include "app/simulation_run.hpp"

namespace app {

// A designers' run of a new game: the real game, headless, from a fresh save of its own,
// played by a KeenPlayer for the settings' minutes of play. Minute 0 is when the start-up
// cover lifts; time that a panel, a cut scene or a dialog holds the game still is not play.
// Each `dayMinutes` of play the player quits, and the game starts again on the next local
// date from the save (the calendar's next gift, the sea refilled for the day away). The
// result holds the pace minute by minute, what the meals weighed and gave per fish, and
// every reward moment.
SimulationResult runNewGame(const SimulationSettings& settings,
                            const std::function<void(double)>& progress = {});

}  // namespace app
