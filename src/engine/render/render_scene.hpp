#pragma once

#include "engine/math.hpp"

namespace engine {

class Scene;
class RenderBackend;

// The colour a frame of the scene starts from: the main camera's background, black without
// a camera.
Color sceneBackground(Scene& scene);

// Draws the world through the main camera into a frame that has been begun: every active
// SpriteRenderer and LineRenderer that reaches into the view, by sorting order (ties in
// tree order). Without a camera it draws nothing. Layers drawn over the world (the
// interface) go between this and the frame's end.
void drawWorld(Scene& scene, RenderBackend& backend);

// One whole frame of the world: begins it with the scene's background, draws the world and
// ends it.
void renderScene(Scene& scene, RenderBackend& backend);

}  // namespace engine
