/*
 * Takes in eatables, bites them and credits the game manager with what is finished. A tentacle's
 * catch goes through reserveEatable and then passEatable, which makes it a child; the routine
 * started in onEnable wakes every kBiteInterval, first drops a reservation that no longer holds,
 * then bites the children through eat. Until init has found the game manager, the routine only
 * waits. The reservation flag and the child list together tell whether the mouth is free.
 */
#include "avatar/mouth.hpp"

#include <string>
#include <string_view>

#include "avatar/body.hpp"
#include "avatar/meal_bubbles.hpp"
#include "avatar/squid_in_game.hpp"
#include "avatar/tentacle_end.hpp"
#include "core/collaborators.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/rounding.hpp"
#include "engine/scene.hpp"
#include "world/eatable_in_game.hpp"
#include "world/pool_manager.hpp"

namespace avatar {

namespace {

const std::string kEatSound = "eat2";
// A second of bite ticks.
constexpr int kStuckTicks = static_cast<int>(Mouth::kStuckSeconds / Mouth::kBiteInterval + 0.5f);

bool isWeight(std::string_view tag) {
    return tag == "fish" || tag == "meat" || tag == "gate";
}

// Keep this in step with the branches in eat: a tag accepted here but not handled there counts as
// biteable, yet ends in the warning branch uncredited.
bool isCreditable(std::string_view tag) {
    return tag == "coin" || tag == "gene" || isWeight(tag);
}

// Something the mouth can still bite for a credit.
bool isBiteable(const engine::GameObject& obj) {
    const auto* eig = obj.get<world::EatableInGame>();
    return eig && !eig->isDeadEig() && isCreditable(obj.tag());
}

}  // namespace

void Mouth::onEnable() {
    startRoutine(biteEatable());
}

// If no game manager is found the first time, isInit stays false and nothing is bitten on the
// ticks; a later call can try again.
void Mouth::init() {
    gm = core::GameManager::getGm();
    if (!gm) return;
    squidGeneration = &gm->getSquidGen();
    // The controller found the scene's sound player as it woke; a walk of the whole scene
    // here would cost every hatching.
    soundPlayer = dynamic_cast<engine::Component*>(gm->getSoundPlayer());
    refresh();
    isInit = true;
}

void Mouth::refresh() {
    if (!gm || !squidGeneration) return;
    if (const core::TierLegPos* pos =
            gm->data().getCurrentTierLegPos(squidGeneration->current_tier))
        gameObject().setLocalPosition(pos->mouth_pos);
}

bool Mouth::isEatable() const {
    return !isReserved && gameObject().childCount() == 0;
}

bool Mouth::reserveEatable(world::EatableInGame* eig) {
    if (isReserved || !eig) return false;
    reservedEatable = eig;
    isReserved = true;
    return true;
}

// The null check keeps an empty argument from matching a reservation whose eatable is already
// gone.
bool Mouth::isReservedEatable(const world::EatableInGame* eig) const {
    return isReserved && eig && reservedEatable.get() == eig;
}

// The reservation is cleared only after the eatable has become a child, so isEatable stays false
// throughout the handover and no second catch can be reserved in between.
bool Mouth::passEatable(world::EatableInGame& eig) {
    if (!isReservedEatable(&eig)) return false;
    playEatSound();
    engine::GameObject& obj = eig.gameObject();
    obj.setParent(&gameObject(), true);
    obj.setLocalPosition({});
    eig.setSrOrder(kInsideSortingOrder);
    eig.setScale();
    reservedEatable.reset();
    isReserved = false;
    return true;
}

void Mouth::playEatSound() {
    if (auto* player = dynamic_cast<core::SoundPlayer*>(soundPlayer.get())) player->play(kEatSound);
}

void Mouth::showBite(bool finished) {
    auto* squid = gameObject().getInParent<SquidInGame>();
    if (!squid) return;
    if (Body* body = squid->getBody()) body->squash();
    if (!finished) return;
    if (engine::GameObject* obj = squid->gameObject().find(kBubblesObj))
        if (auto* bubbles = obj->get<MealBubbles>()) bubbles->puff(gameObject().position());
}

// An eatable that is already dead is turned away, so a finished meal is not credited again on a
// later tick. The eatable need not be a child of the mouth. Each crediting branch asks kill for
// the worth before deSpawn gives the eatable back.
void Mouth::eat(world::EatableInGame* eig) {
    if (!eig || !gm || !squidGeneration || eig->isDeadEig()) return;
    const bool finished = eig->dmg(kBitePower);
    showBite(finished);
    if (!finished) return;
    const int tier = squidGeneration->current_tier;
    const std::string& tag = eig->gameObject().tag();
    // A designer's run tallies each meal under the fish it came from (taken before
    // the eatable goes back to its pool).
    const std::string fishKey = eig->getFishKey();
    const auto report = [this, &fishKey](const char* type, float value) {
        if (gm->isTallyingMeals()) gm->writeSimReport(type, fishKey, value);
    };
    if (tag == "coin") {
        const int coin = engine::roundToInt(eig->kill(tier));
        gm->getCoin(coin, true);
        eig->deSpawn();
        report("coin", static_cast<float>(coin));
    } else if (tag == "gene") {
        const float gene = eig->kill(tier);
        gm->getGene(gene, true);
        eig->deSpawn();
        report("gene", gene);
    } else if (isWeight(tag)) {
        // What getExp returns, not the raw worth, is shown and reported; a result of zero skips
        // the display but still reaches the report.
        const float realExp = gm->getExp(eig->kill(tier));
        eig->deSpawn();
        if (realExp > 0.0f) gm->showKg(realExp, false);
        report("fish", realExp);
    } else {
        // Nothing says what it is worth; it must not sit in the mouth for good.
        engine::log().warn("the mouth cannot credit \"{}\" (tag \"{}\"); it is given back",
                           eig->gameObject().name(), tag);
        eig->deSpawn();
    }
}

// The wait comes first, so the first bite lands one interval after the routine starts. Ticks
// before init leave reservations and children alone.
engine::Routine Mouth::biteEatable() {
    for (;;) {
        co_await engine::waitSeconds(kBiteInterval);
        if (!isInit) continue;
        lapseReservation();
        if (gameObject().childCount() > 0) biteChildren();
    }
}

// A bite may give its eatable back, which takes it out of the child list: work on a copy.
void Mouth::takeStock() {
    inside.clear();
    for (const auto& child : gameObject().children()) inside.emplace_back(child.get());
}

void Mouth::biteChildren() {
    takeStock();
    bool counted = false;
    for (const auto& ref : inside) {
        engine::GameObject* obj = ref.get();
        // An earlier bite in this loop may have removed or moved a later item, so each one is
        // checked again before its turn.
        if (!obj || obj->parent() != &gameObject()) continue;
        // Asked before eat, because the last bite leaves the eatable dead and that tick would then
        // not count as a bite.
        counted = counted || isBiteable(*obj);
        eat(obj->get<world::EatableInGame>());
    }
    // One biteable child is enough to reset the count, so anything stuck beside it waits until it
    // is finished.
    stuckTicks = counted || gameObject().childCount() == 0 ? 0 : stuckTicks + 1;
    // kStuckTicks comes to 5 (1.0 / 0.2 + 0.5, truncated), so the fifth tick in a row without a
    // countable bite lets the contents go.
    if (stuckTicks >= kStuckTicks) {
        letGoStuck();
        stuckTicks = 0;
    }
}

void Mouth::letGoStuck() {
    takeStock();
    for (const auto& ref : inside) {
        engine::GameObject* obj = ref.get();
        if (!obj || obj->parent() != &gameObject() || isBiteable(*obj)) continue;
        engine::log().warn("the mouth lets go of \"{}\", which it could not eat", obj->name());
        world::PoolManager::Despawn(*obj, 0.0f);
        // If the object is still a child after Despawn, it is detached and switched off here;
        // otherwise childCount would stay above 0 and isEatable would keep refusing new catches.
        if (obj->parent() != &gameObject()) continue;
        obj->setParent(nullptr, true);
        obj->setActive(false);
    }
}

void Mouth::lapseReservation() {
    if (!isReserved) return;
    const world::EatableInGame* eig = reservedEatable.get();
    // An eatable that no longer exists reads as null here and loses its reservation in the same
    // way as one that was dropped.
    if (eig && isOnItsWay(*eig)) return;
    engine::log().debug("the mouth's reservation lapsed: its eatable is no longer on its way");
    reservedEatable.reset();
    isReserved = false;
}

// Carried by a tentacle tip towards the mouth: the tip's catch, and the tip is carrying.
bool Mouth::isOnItsWay(const world::EatableInGame& eig) const {
    const engine::GameObject& obj = eig.gameObject();
    if (!obj.activeInHierarchy() || obj.isDestroying()) return false;
    const engine::GameObject* holder = obj.parent();
    const TentacleEnd* tip = holder ? holder->get<TentacleEnd>() : nullptr;
    // Hanging on a tip is not enough: the tip must be in its carry and name this very eatable as
    // its catch. The carry therefore has to be under way by the first bite tick after the
    // reservation.
    return tip && tip->getIsMoveToMouth() && tip->getEatableInfo() == &eig;
}

}  // namespace avatar
