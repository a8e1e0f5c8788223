/*
 * Holds a DNA amount from init until kill returns it; a single hit is enough to finish the
 * capsule, and deSpawn fades it out.
 */
#include "world/gene_in_game.hpp"

namespace world {

void GeneInGame::init(int injectedGene, std::string injectedFishKey) {
    initEatable("gene", true);
    fishKey = std::move(injectedFishKey);
    gene = injectedGene;
    dropPush();
}

bool GeneInGame::dmg(float /*injectedDmg*/) {
    isDead = true;
    return true;
}

float GeneInGame::kill(int /*injectedTier*/) {
    return static_cast<float>(gene);
}

void GeneInGame::deSpawn() {
    fadeOutThenDespawn();
}

}  // namespace world
