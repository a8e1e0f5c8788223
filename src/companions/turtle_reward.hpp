#pragma once

#include <functional>
#include <string>

namespace companions {

// What the turtle's reward box offers: `count` items of `type` worth `value` each.
struct TurtleReward {
    std::string type;  // "cucumber", "gene" or "coin"
    int value = 0;
    int count = 0;
    bool operator==(const TurtleReward&) const = default;
};

// The squid's standing and the scene's reward settings the decision reads.
struct TurtleRewardInputs {
    float currentExp = 0.0f;  // weight within the level
    float levelUpExp = 0.0f;  // the level's threshold; negative on the last level
    int currentGene = 0;      // DNA collected
    int nextGene = 0;         // the generation's DNA target; 0 or less on the last one
    int adsMulti = 3;         // the bigger choice's factor
    int probPerLevel = 10;    // percent of a level's weight or DNA target a batch is worth
    float ccbProp = 40.0f;    // percent chance of cucumbers anyway
    float geneProp = 30.0f;   // percent chance of DNA anyway
    int coinPrice = 0;        // the coin batch's value per coin before the floor of 1
};

// Cucumbers for a squid near its level-up, DNA near breeding, coins otherwise; a lucky
// draw (uniform in 0..100, asked once for cucumbers and then once for DNA) also decides.
// Ten cucumbers carry `probPerLevel` percent of the level's weight, ten capsules the same
// share of the DNA target; no item is worth less than 1.
TurtleReward decideTurtleReward(const TurtleRewardInputs& in, const std::function<float()>& draw);

}  // namespace companions
