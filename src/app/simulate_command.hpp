#pragma once

#include <filesystem>
#include <string>

#include "app/simulation_run.hpp"

namespace CLI {
class App;
}

namespace app {

struct SimulateOptions {
    SimulationSettings settings;
    std::filesystem::path out = "simulation";
    int runs = 1;
    bool noProgress = false;  // no bar, even on a terminal
};

// `squid simulate`: the balance simulation as a designers' tool. Adds the subcommand and
// its options to `cli`, filling `options` when it is parsed.
CLI::App* addSimulateCommand(CLI::App& cli, SimulateOptions& options);

// Runs it and writes report.txt, fish.csv, pace.csv and pace.svg into `out`; with more than
// one run, each seed in a process of its own (`self`, this program) on the machine's cores,
// and the files give each figure's median and range. The exit code: 0 done, 2 settings
// the game cannot simulate, 1 anything else (the message is on stderr).
int runSimulateCommand(const SimulateOptions& options, const std::string& self);

}  // namespace app
