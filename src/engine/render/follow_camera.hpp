#pragma once

#include <functional>
#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ref.hpp"

namespace engine {

class GameObject;

// Moves its object after everything else has moved (lateUpdate) to the target's position
// plus `offset`, easing in over about `smoothTime` seconds of game time; 0 snaps.
class FollowCamera : public Component {
  public:
    Ref<GameObject> target;
    Vec2 offset;
    float smoothTime = 0.0f;
    // Where the camera may look for a goal (its target's position plus the offset): a game
    // keeps its view inside its world with it. Applied before smoothing; none by default.
    std::function<Vec2(Vec2 goal)> bound;

    // Template fields: target (an object path, looked up in the template, else from the
    // scene roots until it exists), offset, smoothTime.
    void load(const nlohmann::json& fields, TemplateContext& context) override;
    ~FollowCamera() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    // Jumps to the target at once (after a respawn or a scene change).
    void snapToTarget();

  private:
    Vec2 goal() const;

    Vec2 velocity_;
    std::string pendingTargetPath_;
    bool listed_ = false;  // in the scene's list of live follow cameras
};

}  // namespace engine
