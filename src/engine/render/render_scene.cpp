/*
 * Draws a scene as its main camera sees it. drawWorld gathers the active renderers whose bounds
 * overlap the view, sorts them and draws them in that order, while renderScene puts the back end's
 * begin and end around it.
 */
#include "engine/render/render_scene.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene.hpp"

namespace engine {

namespace {

// The renderer is borrowed, and used only within the drawWorld call that stored it.
struct DrawItem {
    int sortingOrder;
    std::uint32_t treeIndex;
    const Renderer* renderer;
};

// Kept between frames so that a steady scene draws without allocating.
struct FrameBuffers {
    std::vector<DrawItem> items;
    RenderScratch scratch;
};

}  // namespace

Color sceneBackground(Scene& scene) {
    const Camera* camera = Camera::main(scene);
    return camera ? camera->backgroundColor : Color::black();
}

void drawWorld(Scene& scene, RenderBackend& backend) {
    Camera* camera = Camera::main(scene);
    if (!camera) return;
    // One set per thread, so threads do not share the lists; the items of the last call are
    // cleared before use.
    thread_local FrameBuffers buffers;
    const CameraView view = camera->view(backend.outputSize());
    const WorldBounds visible = view.bounds();
    buffers.items.clear();
    std::uint32_t index = 0;
    for (const Renderer* r : scene.activeComponents<Renderer>()) {
        const auto bounds = r->worldBounds();
        if (bounds && bounds->overlaps(visible))
            buffers.items.push_back({r->sortingOrder, index, r});
        // Culled renderers count too; only the order matters, so gaps do no harm. Sorting orders
        // 1, 0, 1 at indices 0, 1, 2 draw as 1, 0, 2.
        ++index;
    }
    // The tree index makes the order total, so a plain sort is stable.
    std::sort(buffers.items.begin(), buffers.items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : a.treeIndex < b.treeIndex;
    });
    for (const DrawItem& item : buffers.items) item.renderer->draw(view, backend, buffers.scratch);
}

void renderScene(Scene& scene, RenderBackend& backend) {
    backend.beginFrame(sceneBackground(scene));
    drawWorld(scene, backend);
    backend.endFrame();
}

}  // namespace engine
