#include "avatar/mouth.hpp"

#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "world/eatable_in_game.hpp"

namespace avatar {

void Mouth::onEnable() {
    startRoutine(biteEatable());
}

void Mouth::init() {
    gm = core::GameManager::getGm();
    if (!gm) return;
    squidGeneration = &gm->getSquidGen();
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

bool Mouth::isReservedEatable(const world::EatableInGame* eig) const {
    return isReserved && eig && reservedEatable.get() == eig;
}

bool Mouth::passEatable(world::EatableInGame& eig) {
    if (!isReservedEatable(&eig)) return false;
    // TODO(legs): the eat sound.
    engine::GameObject& obj = eig.gameObject();
    obj.setParent(&gameObject(), true);
    obj.setLocalPosition({});
    eig.setSrOrder(kInsideSortingOrder);
    eig.setScale();
    reservedEatable.reset();
    isReserved = false;
    return true;
}

// TODO(legs): the bite (dmg 1), the kill and the credit of weight, coins or DNA by the
// eatable's tag, and the simulation report; until then what reaches the mouth stays there.
void Mouth::eat(world::EatableInGame* /*eig*/) {}

engine::Routine Mouth::biteEatable() {
    for (;;) {
        co_await engine::waitSeconds(kBiteInterval);
        if (!isInit) continue;
        for (std::size_t i = 0; i < gameObject().childCount(); ++i)
            eat(gameObject().child(i)->get<world::EatableInGame>());
    }
}

}  // namespace avatar
