#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ref.hpp"

namespace engine {
class Collider2D;
class GameObject;
class Rigidbody2D;
}  // namespace engine

namespace core {
class GameManager;
struct SquidGeneration;
struct TierLegPos;
}  // namespace core

namespace world {
class EatableInGame;
}

namespace avatar {

class SquidInGame;
class Tentacle;

// The tip of a tentacle. It holds an eatable by having it as a child: it holds one
// exactly when it has a child, and the carried eatable is its first child's. Idle it
// hangs on the chain (dynamic); flying to a target or carrying to the mouth it is moved
// by code (kinematic). It takes its target when its trigger touches it. Its template
// therefore has no children of its own.
class TentacleEnd : public engine::Component {
  public:
    // Closer than this to its target (or to the mouth), the tip has arrived.
    static constexpr float kReachDistance = 0.1f;
    // A target further than the leg's range plus this from the root has got away.
    static constexpr float kGiveUpMargin = 0.5f;
    // Physics steps a tip presses on a gate it cannot pull before it lets go.
    static constexpr int kGatePressSteps = 150;
    static constexpr int kHoldSortingOrder = 85;
    static constexpr const char* kAttachSound = "leg_attach";

    // Tips of different legs swing differently: each gets a mass between these (kg).
    float minMass = 0.2f;
    float maxMass = 0.8f;

    // Template fields: minMass, maxMass.
    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;

    void init(Tentacle& injectedTentacle);
    void fixedUpdate() override;
    // Entering and staying in contact both come here.
    void onTrigger(engine::Collider2D& other) override;

    // Not flying to a target and holding nothing.
    bool isCatchable() const;
    void setTarget(engine::GameObject& eatableObj, const std::string& type, engine::Vec2 touchPoint,
                   float injectedRange);
    void setMoveToMouth();
    bool hasEatable() const;
    world::EatableInGame* getEatableInfo() const;
    // Frees a tip pressing on a gate that cannot be taken yet.
    void releaseAll();

    bool getIsMove() const { return isMove; }
    bool getIsMoveToMouth() const { return isMoveToMouth; }
    engine::GameObject* getTargetEatableObj() const { return targetEatableObj.get(); }
    const std::string& getTargetEatableType() const { return targetEatableType; }
    Tentacle* getTentacle() const { return tentacle.get(); }
    int getGateCounter() const { return gateCounter; }

  private:
    void moveToTarget();
    void moveToMouth();
    // The flight ends: the tip hangs on the chain again.
    void stopMove();
    void releaseGateGrab();
    // The target is a gate the squid cannot pull yet.
    bool isLockedGate() const;
    void setKinematic(bool on);
    const core::TierLegPos* tierLegPos() const;
    void playAttachSound() const;

    engine::Rigidbody2D* rgbd2d = nullptr;
    core::GameManager* gm = nullptr;
    engine::Ref<SquidInGame> squidInGame;
    engine::Ref<Tentacle> tentacle;
    std::string targetEatableType;
    engine::Ref<engine::GameObject> targetEatableObj;
    bool isMove = false;
    bool isMoveToMouth = false;
    float moveSpeed = 0.0f;
    float range = 0.0f;
    core::SquidGeneration* squidGeneration = nullptr;
    int gateCounter = 0;
};

}  // namespace avatar
