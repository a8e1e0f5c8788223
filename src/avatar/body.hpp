#pragma once

#include <array>
#include <memory>

#include "engine/component.hpp"

namespace core {
class GameManager;
}

namespace engine {
class GameObject;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace avatar {

// The squid's body: the sprite of its tier, the circle collider of the squid's rigid body
// fitted to it, and a flap between the tier's two frames "Img/Squid/squid{tier}_1" and
// "_2", one change a second. The frames are looked up at each tier change, so the flap
// itself costs nothing.
//
// A bite squashes the body for a moment: it widens by squashAmount and shortens by as much,
// and springs back over squashSeconds (game time).
//
// Template fields: squashAmount, squashSeconds.
class Body : public engine::Component {
  public:
    static constexpr float kFlapInterval = 1.0f;
    static constexpr int kFrameCount = 2;

    float squashAmount = 0.1f;
    float squashSeconds = 0.18f;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void onEnable() override;
    void update() override;

    void init();
    // The current tier's frame 1, and the collider fitted to it.
    void refresh();

    // Starts a squash (again from the start if one is under way).
    void squash();
    bool isSquashing() const { return squashAge >= 0.0f; }

    bool getIsInit() const { return isInit; }
    engine::SpriteRenderer* getBodySr() const { return bodySr; }

  private:
    engine::Routine anim();
    void showFrame(int frame);
    void fitCollider();
    // The object of the rigid body the body moves with (its own when it has none).
    const engine::GameObject* bodyRigidbodyObject() const;

    engine::SpriteRenderer* bodySr = nullptr;
    core::GameManager* gm = nullptr;
    std::array<std::shared_ptr<const engine::Sprite>, kFrameCount> frames;
    bool isInit = false;
    RoutineId animRoutine = 0;
    float squashAge = -1.0f;  // seconds into the squash; negative when there is none
};

}  // namespace avatar
