#include "companions/turtle_reward.hpp"

#include "engine/rounding.hpp"

namespace companions {

namespace {

constexpr double kNotNear = 999.0;

// A share worth less than two is worth one.
int atLeastOne(int value) {
    return value < 2 ? 1 : value;
}

// What is left to reach `target` from `have`, in percent; far when there is no target.
// In double, so that a squid exactly at the threshold counts as near.
double remainingPercent(double have, double target, bool hasTarget) {
    return hasTarget && have < target ? 100.0 - have / target * 100.0 : kNotNear;
}

}  // namespace

TurtleReward decideTurtleReward(const TurtleRewardInputs& in, const std::function<float()>& draw) {
    const double threshold = in.adsMulti * in.probPerLevel;
    // p percent of the whole, split over ten items, worked out in one division so that
    // halves stay exact for the rounding.
    const auto tenthOfShare = [&](double whole) {
        return atLeastOne(engine::roundToInt(in.probPerLevel * whole / 1000.0));
    };

    const bool hasLevel = in.levelUpExp > 0.0f;
    const double expLeft = remainingPercent(in.currentExp, in.levelUpExp, hasLevel);
    const float r1 = draw();
    if (hasLevel && (expLeft <= threshold || r1 <= in.ccbProp))
        return {"cucumber", tenthOfShare(in.levelUpExp), 10};

    const bool hasTarget = in.nextGene >= 1;
    const double geneLeft = remainingPercent(in.currentGene, in.nextGene, hasTarget);
    const float r2 = draw();
    if (hasTarget && (geneLeft <= threshold || r2 <= in.geneProp))
        return {"gene", tenthOfShare(in.nextGene), 10};

    return {"coin", atLeastOne(in.coinPrice), 5};
}

}  // namespace companions
