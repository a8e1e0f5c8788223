#pragma once

namespace engine {

class Scene;
class RenderBackend;

// Draws one frame of the scene through its main camera: clears to the camera's
// background, then draws every active SpriteRenderer and LineRenderer that reaches into
// the view, by sorting order (ties in tree order). Without a camera it only clears.
void renderScene(Scene& scene, RenderBackend& backend);

}  // namespace engine
