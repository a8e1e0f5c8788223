#pragma once

#include <string>
#include <vector>

#include "app/keen_player.hpp"

namespace app {

// The figures that say how a new game holds a player, each with the pace the game is
// tuned to: every figure is a time, and the goal its range.
struct PaceFigure {
    std::string name;
    double value = 0.0;  // +infinity: it never came in the run
    double most = 0.0;
    double least = 0.0;
    bool met() const { return value >= least && value <= most; }
};

// One run's figures, from its reward moments, its longest stretch without a meal and its
// length in minutes of play. Figures the run was too short to see are left out.
std::vector<PaceFigure> paceFiguresOf(const std::vector<GameEvent>& events,
                                      double longestHungerSeconds, double minutes);

// The goal as text: "1.5" for at most 1.5, "6..20" for a range.
std::string goalText(const PaceFigure& figure);

// The figure as text: a number, or "never".
std::string figureText(double value);

// The figures as a table with a verdict on each line, `values` in the column beside each.
std::vector<std::string> paceTable(const std::vector<PaceFigure>& figures,
                                   const std::vector<std::string>& values);

}  // namespace app
