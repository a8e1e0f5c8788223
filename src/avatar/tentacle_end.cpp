#include "avatar/tentacle_end.hpp"

#include <algorithm>

#include "avatar/mouth.hpp"
#include "avatar/squid_in_game.hpp"
#include "avatar/tentacle.hpp"
#include "core/collaborators.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene.hpp"
#include "world/eatable_in_game.hpp"
#include "world/gate_in_game.hpp"

namespace avatar {

void TentacleEnd::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    minMass = engine::field(fields, "minMass", minMass);
    maxMass = engine::field(fields, "maxMass", maxMass);
}

void TentacleEnd::init(Tentacle& injectedTentacle) {
    rgbd2d = gameObject().get<engine::Rigidbody2D>();
    gm = core::GameManager::getGm();
    if (gm) squidGeneration = &gm->getSquidGen();
    tentacle = &injectedTentacle;
    squidInGame = injectedTentacle.getSquidInGame();
    // Tips of different legs swing differently.
    if (rgbd2d) rgbd2d->setMass(scene().random().range(minMass, std::max(minMass, maxMass)));
}

const core::TierLegPos* TentacleEnd::tierLegPos() const {
    return gm && squidGeneration ? gm->data().getCurrentTierLegPos(squidGeneration->current_tier)
                                 : nullptr;
}

bool TentacleEnd::isCatchable() const {
    return !isMove && !hasEatable();
}

void TentacleEnd::setTarget(engine::GameObject& eatableObj, const std::string& type,
                            engine::Vec2 /*touchPoint*/, float injectedRange) {
    range = injectedRange;
    const core::TierLegPos* pos = tierLegPos();
    moveSpeed = pos ? pos->long_leg_move_speed : 0.0f;
    targetEatableObj = &eatableObj;
    targetEatableType = type;
    // A new press on a gate counts from the start.
    gateCounter = 0;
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
    if (!rgbd2d || !tentacle) return;
    // Bringing a catch home comes before any flight.
    if (isMoveToMouth)
        moveToMouth();
    else if (isMove)
        moveToTarget();
}

void TentacleEnd::moveToTarget() {
    engine::GameObject* target = targetEatableObj.get();
    // Given back to the pool is as gone as destroyed; a taken target is forgotten at the
    // contact, so this also ends the flight the step after a take.
    if (!target || !target->activeInHierarchy()) {
        stopMove();
        return;
    }
    const engine::Vec2 p = rgbd2d->position();
    const engine::Vec2 t = target->position();
    rgbd2d->movePosition(engine::moveTowards(p, t, moveSpeed * scene().clock().deltaTime));
    const float d = engine::distance(p, t);
    const bool lockedGate = isLockedGate();
    // A target the leg no longer reaches from its root has got away, a gate the squid
    // swims off from as much as a fish: holding on would stretch the chain.
    if (engine::distance(t, tentacle->gameObject().position()) > range + kGiveUpMargin) {
        if (lockedGate)
            releaseGateGrab();
        else
            stopMove();
        return;
    }
    if (lockedGate) {
        // The tip holds on to the gate for a while, then lets go and may try again later.
        if (d < kReachDistance && ++gateCounter > kGatePressSteps) releaseGateGrab();
        return;
    }
    if (d < kReachDistance) stopMove();
}

void TentacleEnd::onTrigger(engine::Collider2D& other) {
    engine::GameObject* target = targetEatableObj.get();
    if (!isMove || !target || hasEatable() || isLockedGate()) return;
    if (&other.gameObject() != target) return;
    auto* eatable = target->get<world::EatableInGame>();
    const int level = squidGeneration ? squidGeneration->current_level : 0;
    // Another tip may have been first: then this one just goes back to hanging.
    if (eatable && eatable->getIsAttachable(true, level) &&
        eatable->attach(gameObject(), {}, kHoldSortingOrder))
        playAttachSound();
    targetEatableObj.reset();
    targetEatableType.clear();
}

void TentacleEnd::moveToMouth() {
    Mouth* mouth = squidInGame ? squidInGame->getMouth() : nullptr;
    const core::TierLegPos* pos = tierLegPos();
    if (!mouth || !pos) {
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

bool TentacleEnd::isLockedGate() const {
    if (targetEatableType != "gate") return false;
    const engine::GameObject* target = targetEatableObj.get();
    const auto* gate = target ? target->get<world::GateInGame>() : nullptr;
    return gate && !gate->isFollow();
}

void TentacleEnd::releaseAll() {
    if (isMove && isLockedGate()) releaseGateGrab();
}

void TentacleEnd::stopMove() {
    setKinematic(false);
    isMove = false;
}

void TentacleEnd::releaseGateGrab() {
    stopMove();
    gateCounter = 0;
}

void TentacleEnd::setKinematic(bool on) {
    if (rgbd2d) rgbd2d->setBodyType(on ? engine::BodyType::Kinematic : engine::BodyType::Dynamic);
}

void TentacleEnd::playAttachSound() const {
    if (core::SoundPlayer* sound = gm ? gm->getSoundPlayer() : nullptr) sound->play(kAttachSound);
}

}  // namespace avatar
