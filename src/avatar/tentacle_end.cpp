#include "avatar/tentacle_end.hpp"

#include "avatar/mouth.hpp"
#include "avatar/squid_in_game.hpp"
#include "avatar/tentacle.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene.hpp"
#include "world/eatable_in_game.hpp"
#include "world/gate_in_game.hpp"

namespace avatar {

void TentacleEnd::init(Tentacle& injectedTentacle) {
    rgbd2d = gameObject().get<engine::Rigidbody2D>();
    gm = core::GameManager::getGm();
    if (gm) squidGeneration = &gm->getSquidGen();
    tentacle = &injectedTentacle;
    squidInGame = injectedTentacle.getSquidInGame();
    // Tips of different legs swing differently.
    if (rgbd2d) rgbd2d->setMass(scene().random().range(0.2f, 0.8f));
}

bool TentacleEnd::isCatchable() const {
    return !isMove && !hasEatable();
}

void TentacleEnd::setTarget(engine::GameObject& eatableObj, const std::string& type,
                            engine::Vec2 /*touchPoint*/, float injectedRange) {
    range = injectedRange;
    const core::TierLegPos* pos =
        gm && squidGeneration ? gm->data().getCurrentTierLegPos(squidGeneration->current_tier)
                              : nullptr;
    moveSpeed = pos ? pos->long_leg_move_speed : 0.0f;
    targetEatableObj = &eatableObj;
    targetEatableType = type;
    setKinematic(true);
    isMove = true;
}

void TentacleEnd::setMoveToMouth() {
    setKinematic(true);
    isMoveToMouth = true;
}

bool TentacleEnd::hasEatable() const {
    return gameObject().childCount() > 0;
}

world::EatableInGame* TentacleEnd::getEatableInfo() const {
    engine::GameObject* first = gameObject().child(0);
    return first ? first->get<world::EatableInGame>() : nullptr;
}

void TentacleEnd::fixedUpdate() {
    if (isMoveToMouth) {
        moveToMouth();
        return;
    }
    if (!isMove) return;
    // TODO(legs): the flight to the target with its stop rules (reached, out of reach,
    // the gate counter) and the take on contact; until then a flight only ends when its
    // target is gone or the squid frees the tip.
    if (!targetEatableObj) {
        setKinematic(false);
        isMove = false;
    }
}

void TentacleEnd::moveToMouth() {
    Mouth* mouth = squidInGame ? squidInGame->getMouth() : nullptr;
    const core::TierLegPos* pos =
        gm && squidGeneration ? gm->data().getCurrentTierLegPos(squidGeneration->current_tier)
                              : nullptr;
    if (!mouth || !pos || !rgbd2d) {
        setKinematic(false);
        isMoveToMouth = false;
        return;
    }
    const engine::Vec2 p = rgbd2d->position();
    const engine::Vec2 m = mouth->gameObject().position();
    rgbd2d->movePosition(
        engine::moveTowards(p, m, pos->long_leg_move_speed * scene().clock().deltaTime));
    if (engine::distance(p, m) >= kReachDistance) return;
    // A refused hand-over still ends the carry; the tip keeps its eatable.
    if (world::EatableInGame* eatable = getEatableInfo()) mouth->passEatable(*eatable);
    setKinematic(false);
    isMoveToMouth = false;
}

// A gate holds a tip until the squid reaches the gate's followLevel.
bool TentacleEnd::isStuckOnGate() const {
    if (!isMove || targetEatableType != "gate" || !targetEatableObj) return false;
    const auto* gate = targetEatableObj->get<world::GateInGame>();
    return gate && !gate->isFollow();
}

void TentacleEnd::releaseAll() {
    if (isStuckOnGate()) releaseGateGrab();
}

void TentacleEnd::releaseGateGrab() {
    setKinematic(false);
    isMove = false;
    gateCounter = 0;
}

void TentacleEnd::setKinematic(bool on) {
    if (rgbd2d) rgbd2d->setBodyType(on ? engine::BodyType::Kinematic : engine::BodyType::Dynamic);
}

}  // namespace avatar
