/*
 * Walks each canvas's object tree recursively, carrying along the transform from the object's
 * space to canvas space. One DrawPass per canvas holds a stack of screen rectangles: an enabled
 * RectMask pushes its area before the children are drawn and pops it after them. The top of that
 * stack is both the back end's clip and the area against which graphics are tested for visibility.
 */
#include "engine/ui/ui_render.hpp"

#include <vector>

#include "engine/game_object.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask.hpp"

namespace engine {

namespace {

struct DrawPass {
    RenderBackend& backend;
    const Canvas& canvas;
    std::vector<Rect> clips;  // screen rectangles, innermost last

    Rect visibleArea() const {
        return clips.empty() ? Rect{{0, 0}, canvas.screenSize()} : clips.back();
    }

    // All four corners are needed because the element may be turned; the result is the upright box
    // around them.
    Rect screenBounds(const Rect& local, const Affine2& toCanvas) const {
        const Vec2 first = canvas.canvasToScreen(toCanvas.apply(local.min));
        Rect out{first, first};
        for (const Vec2 corner :
             {Vec2{local.max.x, local.min.y}, local.max, Vec2{local.min.x, local.max.y}}) {
            const Vec2 p = canvas.canvasToScreen(toCanvas.apply(corner));
            out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
            out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
        }
        return out;
    }

    void applyClip() {
        if (clips.empty())
            backend.clearClip();
        else
            backend.setClipRect(clips.back().min, clips.back().size());
    }

    void draw(const GameObject& obj, const Affine2& toCanvas) {
        const RectTransform* rt = rectOf(obj);
        if (rt) {
            bool visible = false;
            for (const auto& c : obj.components()) {
                const auto* g = dynamic_cast<const Graphic*>(c.get());
                if (!g || !g->enabled()) continue;
                // Outlines reach a little beyond the rectangle; the margin keeps them.
                constexpr float kMargin = 4.0f;
                if (!visible) {
                    // Tested once, at the first enabled graphic, for all graphics of the object. A
                    // miss only ends the component loop: children may reach outside their parent
                    // and are still visited.
                    Rect b = screenBounds(rt->rect(), toCanvas);
                    b.min -= Vec2{kMargin, kMargin};
                    b.max += Vec2{kMargin, kMargin};
                    if (b.intersect(visibleArea()).empty()) break;
                    visible = true;
                }
                g->draw({backend, canvas, toCanvas});
            }
        }
        bool masked = false;
        if (rt)
            if (const auto* mask = obj.get<RectMask>(); mask && mask->enabled()) {
                // Intersecting with the current area keeps a nested mask from widening the clip.
                // If nothing is left, the subtree is skipped before anything is pushed.
                const Rect area = screenBounds(rt->rect(), toCanvas).intersect(visibleArea());
                if (area.empty()) return;
                clips.push_back(area);
                applyClip();
                masked = true;
            }
        for (const auto& child : obj.children()) {
            if (!child->activeSelf() || child->get<Canvas>()) continue;
            const Transform& t = child->local();
            draw(*child, toCanvas * Affine2::fromPose(t.position, t.rotation, t.scale));
        }
        if (masked) {
            // Brings back the enclosing clip, or clears it after the outermost mask, so later
            // siblings are not cut.
            clips.pop_back();
            applyClip();
        }
    }
};

}  // namespace

void drawUi(Scene& scene, RenderBackend& backend) {
    const Vec2 screen = backend.outputSize();
    for (Canvas* canvas : Canvas::ordered(scene)) {
        canvas->layout(screen);
        DrawPass pass{backend, *canvas, {}};
        // Starts from the identity: the canvas object's own pose is not applied.
        pass.draw(canvas->gameObject(), Affine2{});
    }
}

}  // namespace engine
