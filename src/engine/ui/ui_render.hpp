#pragma once

namespace engine {

class Scene;
class RenderBackend;

// Draws the scene's active canvases over a frame that has been begun (after the world):
// canvases by sorting order, each tree in order, parents under their children and later
// siblings over earlier ones. Elements wholly outside the screen or their mask are
// skipped, so a long list draws (and renders texts for) only its visible rows. The
// canvases are laid out for the back end's output size first.
void drawUi(Scene& scene, RenderBackend& backend);

}  // namespace engine
