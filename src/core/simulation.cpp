/*
 * Runs a timed, sped-up simulation of the game and reports what was gained from each fish.
 * startSimulation checks the settings, fills the fish counts per level and breeds the chosen
 * squid. While isSim is set, checkSimTime keeps the speed up and counts the time, and
 * writeSimReport adds gains to simFishReport. stopSimulation returns the clock to normal speed and
 * writes the totals.
 */
#include <algorithm>
#include <string>

#include <spdlog/fmt/fmt.h>

#include "core/game_manager.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"

namespace core {

namespace {

// The sea's count table has one entry per fish level.
constexpr int kSimFishLevels = 10;

}  // namespace

// Empty when the settings can be used. Without gen1Fixed, the generations before the last count
// levels up to generation - 1, and the last one up to the smaller of generation and level. So
// generation 11 with level 10 passes, as both limits are 10, while generation 11 with level 11
// would need an entry for level 11 and is refused.
std::string simSettingsProblem(bool gen1Fixed, int generation, int level) {
    if (generation <= 0 || level <= 0)
        return fmt::format("generation {} level {}: both start at 1", generation, level);
    // Every fish level the settings count must have its entry in the sea's count table.
    const bool inRange = gen1Fixed ? level <= kSimFishLevels
                                   : generation - 1 <= kSimFishLevels &&
                                         std::min(generation, level) <= kSimFishLevels;
    if (!inRange)
        return fmt::format("generation {} level {}{} counts fish levels beyond {}", generation,
                           level, gen1Fixed ? " (generation 1 only)" : "", kSimFishLevels);
    return {};
}

void GameManager::writeSimLine(std::string line) {
    // Logged first, because the move on the next line gives the text away.
    engine::log().info("{}", line);
    simLogLines.push_back(std::move(line));
}

std::string GameManager::simStartProblem() const {
    if (isSim) return "one runs already";
    if (std::string problem = simSettingsProblem(gen1Fixed, simGeneration, simLevel);
        !problem.empty())
        return problem;
    // With gen1Fixed the run uses generation 1 whatever simGeneration says, so that is the row
    // that must exist.
    const int generation = gen1Fixed ? 1 : simGeneration;
    if (!gameData.getGenerationInfo(generation))
        return fmt::format("the generation table has no generation {}", generation);
    if (!gameData.getLevelInfo(simLevel))
        return fmt::format("the level table has no level {}", simLevel);
    // The chosen squid takes over through breeding, which these squids cannot do.
    if (isBreeding_) return "an egg is hatching";
    const Generation* current = getCurrentSquidGenerationInfo();
    if (!current || current->next_gene < 0)
        return "the squid is of the last generation and cannot breed";
    return {};
}

bool GameManager::startSimulation() {
    if (const std::string problem = simStartProblem(); !problem.empty()) {
        engine::log().error("sim error");
        engine::log().info("the simulation did not start: {}", problem);
        return false;
    }
    // Cleared only once the start is accepted, so a refused start leaves the lines and report of
    // the previous run readable.
    simLogLines.clear();
    simFishReport.clear();
    simFishCount.clear();
    // Gives every level an entry, so levels that are not met are still written below, with a count
    // of 0.
    for (int level = 1; level <= kSimFishLevels; ++level) simFishCount[levelKey(level)] = 0;
    if (gen1Fixed) {
        // A first generation that climbed to simLevel met level j at every level from j on.
        simGeneration = 1;
        // For simLevel 3 this gives level 1 a count of 3, level 2 a count of 2 and level 3 a count
        // of 1.
        for (int i = 1; i <= simLevel; ++i)
            for (int j = 1; j <= i; ++j) simFishCount[levelKey(j)] += 1;
    } else {
        // Generation i met levels 1 to i; the last one only got as far as simLevel.
        for (int i = 1; i <= simGeneration; ++i)
            for (int j = 1; j <= i; ++j) {
                // For generation 3 and level 2 the generations add levels {1}, {1, 2} and {1, 2},
                // so level 1 counts 3, level 2 counts 2 and level 3 stays at 0.
                if (i == simGeneration && j > simLevel) break;
                simFishCount[levelKey(j)] += 1;
            }
    }
    for (int level = 1; level <= kSimFishLevels; ++level) {
        int& count = simFishCount[levelKey(level)];
        count *= simFishCountConst;
        writeSimLine(fmt::format("{} : {}", levelKey(level), count));
    }
    simTimeSecCounter = 0.0f;
    // Set before breeding, so whatever runs inside breed already sees a simulation; a failed breed
    // takes it back.
    isSim = true;
    // The chosen squid replaces the current one at once, without the egg.
    if (!breed(true)) {
        isSim = false;
        engine::log().error("sim error");
        return false;
    }
    return true;
}

void GameManager::checkSimTime() {
    if (!isSim) return;
    float& timeScale = scene().clock().timeScale;
    // Only ever raises the speed. If something else lowers the time scale during the run, the next
    // call brings it back up to simSpeed.
    if (simSpeed > timeScale) {
        writeSimLine(fmt::format("{} : {}", timeScale, simSpeed));
        timeScale = simSpeed;
    }
    // Each call counts as one second, so the length of the run depends on how often this is
    // called: with simTimeMin 2 the 120th call stops it.
    simTimeSecCounter += 1.0f;
    if (simTimeSecCounter >= simTimeMin * 60.0f) stopSimulation();
}

void GameManager::writeSimReport(const std::string& type, const std::string& fishKey, float value) {
    if (fishKey.empty() || !gameData.getFishInfo(fishKey)) return;
    // Added only when absent, so the sums already gathered for this fish are kept and the find
    // below has an entry to return.
    if (!simFishReport.contains(fishKey)) simFishReport.add(SimFish{.key = fishKey});
    SimFish& fish = *simFishReport.find(fishKey);
    if (type == "fish") {
        fish.eat_count += 1;
        fish.kg += value;
    } else if (type == "coin") {
        fish.coin_count += 1;
        // The fraction is cut off at each drop, not at the end: two drops of 2.7 add 4, not 5.
        fish.coin += static_cast<int>(value);
    } else if (type == "gene") {
        fish.gene_count += 1;
        fish.gene += static_cast<int>(value);
    }
}

void GameManager::stopSimulation() {
    isSim = false;
    scene().clock().timeScale = 1.0f;
    simTimeSecCounter = 0.0f;
    // Serves only as a set of sums; its key stays unused. The report itself is kept until the next
    // start clears it.
    SimFish total;
    for (const SimFish& fish : simFishReport) {
        writeSimLine(
            fmt::format("{}: count:{} / kg:{} / coin_count:{} / coin:{} / gene_count:{} / "
                        "gene:{}",
                        fish.key, fish.eat_count, fish.kg, fish.coin_count, fish.coin,
                        fish.gene_count, fish.gene));
        total.eat_count += fish.eat_count;
        total.kg += fish.kg;
        total.coin_count += fish.coin_count;
        total.coin += fish.coin;
        total.gene_count += fish.gene_count;
        total.gene += fish.gene;
    }
    writeSimLine(std::string(66, '-'));
    writeSimLine(fmt::format(
        "totalCount:{} / totalKg:{} / totalCoinCount:{} / totalCoin:{} / "
        "totalGeneCount:{} / totalGene:{}",
        total.eat_count, total.kg, total.coin_count, total.coin, total.gene_count, total.gene));
}

}  // namespace core
