/*
 * Carries a DNA amount and the key of the fish that dropped it, as a drop or as a reward.
 */
#pragma once

#include <string>

#include "core/collaborators.hpp"
#include "world/eatable_in_game.hpp"

namespace world {

// A dropped DNA capsule.
class GeneInGame : public EatableInGame, public core::RewardDrop {
  public:
    // Needed on each spawn: a reused capsule would otherwise keep its previous amount.
    void init(int injectedGene, std::string injectedFishKey);
    void initReward(int value) override { init(value, ""); }

    bool dmg(float injectedDmg) override;
    float kill(int injectedTier) override;
    void deSpawn() override;

    int getGene() const { return gene; }

  private:
    int gene = 0;
};

}  // namespace world
