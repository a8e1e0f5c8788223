#pragma once

#include "core/collaborators.hpp"
#include "engine/math.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace core {
class GameManager;
}

namespace companions {

struct TurtleReward;

// The reward turtle: now and then it swims once across the screen, outlined in a glow that
// pulses green to yellow. The first tap of a pass claims it: it offers its reward and
// leaves. Untapped, it fades out at the end of its pass. Between passes it is inactive.
//
// The object needs a kinematic body, a collider on layer "fish", the tag "turtle" and a
// child "render" with the sprite (the art faces left).
class TurtleInGame final : public core::RewardTurtle {
  public:
    static constexpr float speed = 1.0f;
    static constexpr float rotateSpeed = 5.0f;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kArriveDistance = 0.5f;
    static constexpr engine::Color kOutlineFrom{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color kOutlineTo{1.0f, 0.92f, 0.016f, 1.0f};

    void update() override;
    void fixedUpdate() override;

    void init(engine::Vec2 start, float length) override;
    // The claim: true for the first tap of a pass, which sends the turtle away.
    bool use() override;
    // Opens the reward box with what the squid needs most (decideTurtleReward).
    void showDialog() override;
    // What showDialog would offer now, with the scene's random draws.
    TurtleReward chooseReward();

    bool getIsUsed() const { return isUsed; }
    bool isLeaving() const { return isLeaving_; }
    engine::Vec2 getNewPos() const { return newPos; }
    engine::SpriteRenderer* renderer() const { return sr; }
    engine::Color outlineColor() const { return dummyMat; }

  private:
    void leave();
    engine::Routine goAway();

    engine::Rigidbody2D* rgbd = nullptr;
    engine::Vec2 newPos;
    engine::SpriteRenderer* sr = nullptr;
    engine::Color initColor = engine::Color::white();
    // The colour the looping tween animates; copied to the sprite's outline every step.
    engine::Color dummyMat = kOutlineFrom;
    core::GameManager* gm = nullptr;
    core::UiController* um = nullptr;
    bool isUsed = false;
    bool isLeaving_ = false;
    bool isInit = false;
    engine::Tween fadeTween;
    engine::Tween outlineTween;
    RoutineId leaveRoutine = 0;
};

}  // namespace companions
