#include <string_view>

#include "adapters/localization.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"

namespace core {

namespace {

constexpr std::string_view kEndingFish = "whale";

}  // namespace

void GameManager::confirmBreed(bool forced) {
    adapters::Localization& terms = localization();
    um->toggleConfirm(
        true, terms.translate("btn_breed"), terms.translate("breeding_msg"),
        [this, forced] {
            um->toggleGenerationInfo(false);
            breed(forced);
        },
        nullptr);
}

bool GameManager::breed(bool forced) {
    const Generation* gen =
        gameData.getCurrentSquidGenerationInfo(squidGeneration.current_generation);
    if (!gen) {
        engine::log().error("breed: no row for generation {}", squidGeneration.current_generation);
        return false;
    }
    if (gen->next_gene < 0) return false;
    if (!forced && squidGeneration.current_gene < gen->next_gene) return false;
    // A second call while the egg hatches would hand the lineage over twice.
    if (isBreeding_) return false;
    isBreeding_ = true;
    const int next = isSim ? simGeneration : squidGeneration.current_generation + 1;
    const SquidGeneration hatchling = hatchlingOf(next);
    hatchlingGeneration_ = next;
    hatch_ = Hatch::Parts;
    partsMade_ = false;
    hatchlingTier_ = hatchling.current_tier;
    hatchlingLongLegs_ = hatchling.current_mutant_long_leg;
    if (isSim)
        completeBreed(next);
    else
        um->showEggCutScene(next, [this, next] { completeBreed(next); });
    return true;
}

SquidGeneration GameManager::hatchlingOf(int generation) const {
    const SquidGeneration& old = squidGeneration;
    SquidGeneration next;
    next.current_generation = generation;
    if (isSim) {
        next.current_level = simLevel;
        if (const LevelInfo* level = gameData.getLevelInfo(simLevel))
            next.current_tier = level->tier;
    }
    // What the lineage keeps: its coins, its pets, its extra legs and a running boost.
    next.current_coin = old.current_coin;
    next.equip_pet_list = old.equip_pet_list;
    next.current_mutant_long_leg = old.current_mutant_long_leg;
    next.is_ads_buff = old.is_ads_buff;
    next.left_ads_buff_time = old.left_ads_buff_time;
    next.left_ads_buff_cool_time = old.left_ads_buff_cool_time;
    if (const Generation* row = gameData.getGenerationInfo(generation); row && row->mutant_long_leg)
        next.current_mutant_long_leg += 1;
    return next;
}

void GameManager::prepareHatchling() {
    if (!isBreeding_ || !buildHatchlingAhead || hatch_ != Hatch::Parts || partsMade_) return;
    SquidAvatar* squid = getSquidInGame();
    if (!squid) return;
    if (!squid->prepareHatchling(hatchlingTier_, hatchlingLongLegs_)) partsMade_ = true;
}

// The game is paused behind the egg, so nothing moves, and what the hatchling is made of
// is done in the same order as in the frame the egg arrives in.
void GameManager::hatchBehindTheEgg() {
    if (!isBreeding_ || !buildHatchlingAhead || isSim) return;
    if (hatch_ == Hatch::Parts) {
        if (!partsMade_) return;
        beginHatch(hatchlingGeneration_);
        hatch_ = Hatch::Begun;
    } else if (hatch_ == Hatch::Begun) {
        SquidAvatar* squid = getSquidInGame();
        if (!squid || squid->initSlice()) {
            hatch_ = Hatch::Whole;
            saveStep_ = 0;
        }
    } else if (hatch_ == Hatch::Whole) {
        // Nothing changes while the game is paused: the save written now is the one the
        // hatch would write, and a game killed from here on starts with the hatchling.
        if (saveSlice(saveStep_++)) hatch_ = Hatch::Saved;
    }
}

void GameManager::beginHatch(int generation) {
    if (SquidAvatar* previous = getSquidInGame()) previous->gameObject().setActive(false);
    if (!isSim && LM)
        LM->genUp(squidGeneration.current_generation + 1, squidGeneration.current_level);
    squidGeneration = hatchlingOf(generation);
    placeSquid();
}

namespace {

// Pieces of a retired squid go at most this many objects a frame: a leg with its units.
constexpr std::size_t kRetiredPiece = 32;

std::size_t objectsIn(const engine::GameObject& obj) {
    std::size_t count = 1;
    for (const auto& child : obj.children()) count += objectsIn(*child);
    return count;
}

}  // namespace

void GameManager::dismantleRetired() {
    engine::GameObject* piece = retiredSquid_.get();
    // A hatchling assembled behind the egg is still taking its parts from it.
    if (!piece || isBreeding_) return;
    // Down the last children to the first branch small enough to go in one frame.
    while (objectsIn(*piece) > kRetiredPiece && piece->childCount() > 0)
        piece = piece->child(piece->childCount() - 1);
    if (piece == retiredSquid_.get()) retiredSquid_.reset();
    piece->destroy();
}

void GameManager::completeBreed(int generation) {
    // Whatever of the hatchling was not done behind the egg is done now.
    if (hatch_ == Hatch::Parts) {
        beginHatch(generation);
        hatch_ = Hatch::Begun;
    }
    if (hatch_ == Hatch::Begun)
        if (SquidAvatar* squid = getSquidInGame())
            while (!squid->initSlice()) {
            }
    const bool saved = hatch_ == Hatch::Saved;
    hatch_ = Hatch::Parts;
    isBreeding_ = false;
    // The pets were fitted to the old squid's tier; the hatchling is small again.
    refreshEquipPet();
    startSession(0.0f, false);
    engine::log().info("generation {} hatched", squidGeneration.current_generation);
    // A quit before the next autosave must not hatch the old squid again: the background
    // writer has the new lineage, and a quit waits for it before the game ends.
    if (!saved) saveData();
}

void GameManager::checkEnding(const std::string& fishKey) {
    if (fishKey != kEndingFish || squidGeneration.is_ending) return;
    squidGeneration.is_ending = true;
    um->showEndingCutScene([this] {
        adapters::Localization& terms = localization();
        um->toggleInfo(true, terms.translate("game_complete"), terms.translate("game_complete_msg"),
                       nullptr);
    });
}

}  // namespace core
