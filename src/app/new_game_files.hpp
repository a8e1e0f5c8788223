#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/pace_figures.hpp"
#include "app/simulation_run.hpp"

namespace app {

// The files a new-game run adds to a simulation's: events.csv (`minute,event,detail`, every
// reward moment) and figures.csv (`figure,value,goal`, the pace figures beside their goals).
// Writes them into `out` and returns the lines its report starts with (the figures' table),
// or nothing when a file cannot be written.
std::optional<std::vector<std::string>> writeNewGameFiles(const std::filesystem::path& out,
                                                          const SimulationResult& result,
                                                          double minutes);

// The pace figures over several runs: each one's median beside its goal, and its range.
struct CombinedPace {
    std::vector<PaceFigure> medians;
    std::vector<std::string> ranges;  // "median (lowest..highest)", by figure
    std::vector<std::string> table;   // the report's table
};

// Combines the runs' files in `runs` into `out`: events.csv gives the k-th event of each
// kind at its median minute over the runs that had it, with the detail most of them had,
// how many runs had it and its earliest and latest minute; figures.csv each figure's median
// and range. Nothing when a run's files are unreadable or the files cannot be written.
std::optional<CombinedPace> combineNewGameRuns(const std::filesystem::path& out,
                                               const std::vector<std::filesystem::path>& runs);

}  // namespace app
