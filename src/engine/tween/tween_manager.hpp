#pragma once

namespace engine {

class Scene;

// Runs every live tween of a scene once per frame, in the frame's tween phase.
class TweenManager {
public:
    explicit TweenManager(Scene& scene) : scene_(scene) {}
    void update();

private:
    Scene& scene_;
};

}  // namespace engine
