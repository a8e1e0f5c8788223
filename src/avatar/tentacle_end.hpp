#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ref.hpp"

namespace engine {
class GameObject;
class Rigidbody2D;
}  // namespace engine

namespace core {
class GameManager;
struct SquidGeneration;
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
// by code (kinematic).
class TentacleEnd : public engine::Component {
  public:
    // Closer than this to the mouth, the carried eatable is handed over.
    static constexpr float kReachDistance = 0.1f;

    void init(Tentacle& injectedTentacle);
    void fixedUpdate() override;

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

  private:
    void moveToMouth();
    void releaseGateGrab();
    bool isStuckOnGate() const;
    void setKinematic(bool on);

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
