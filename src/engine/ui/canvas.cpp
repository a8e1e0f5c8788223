#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/scene.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/safe_area.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

// `rect` is obj's rectangle (empty when it has none): each level works out its own once
// for its children. An element that nothing changed in since the walk that laid it out in
// the same parent rectangle is skipped with its subtree (an opened panel is walked, the
// rest of the interface is not), unless `all` (the screen or its safe area changed).
void layoutTree(GameObject& obj, const Canvas& canvas, const Rect& rect, bool all) {
    for (const auto& child : obj.children()) {
        const std::uint8_t roles = child->layoutRoles();
        if (!child->activeSelf() || (roles & Component::kCanvasRole)) continue;
        RectTransform* rt = rectOf(*child);
        if (!all && rt && !child->layoutDirty() && rt->laidOutIn(rect)) continue;
        // Cleared first: what the walk itself moves below is looked at again next time.
        child->layoutDone();
        if (roles & Component::kSafeAreaRole)
            if (auto* safe = child->get<SafeArea>(); safe && safe->enabled()) safe->apply(canvas);
        if (rt) rt->followParent(rect);
        if (roles & Component::kGroupRole)
            if (auto* group = child->get<VerticalLayoutGroup>(); group && group->enabled())
                group->rebuild();
        if (rt) rt->noteLaidOutIn(rect);
        layoutTree(*child, canvas, rt ? rt->rectWithin(rect) : Rect{}, all);
    }
}

}  // namespace

void Canvas::load(const nlohmann::json& fields, TemplateContext& context) {
    Component::load(fields, context);
    referenceResolution = fieldVec2(fields, "referenceResolution", referenceResolution);
    sortingOrder = field(fields, "sortingOrder", sortingOrder);
    // The children read their parent's rectangle while they load.
    screen_ = scene().screenSize();
    fitRect();
}

void Canvas::awake() {
    UiSystem::of(scene());
    layout(scene().screenSize());
}

// The smaller ratio makes the whole reference area fit: a 1000x1500 screen with a 500x1000
// reference gives min(2, 1.5) = 1.5. Sizes below 1 are raised to 1, so an empty window causes no
// division by zero.
float Canvas::scaleFor(Vec2 screenPixels, Vec2 reference) {
    const Vec2 screen{std::max(screenPixels.x, 1.0f), std::max(screenPixels.y, 1.0f)};
    const Vec2 ref{std::max(reference.x, 1.0f), std::max(reference.y, 1.0f)};
    return std::min(screen.x / ref.x, screen.y / ref.y);
}

// On that screen, pixel (800, 300) is ((800 - 500) / 1.5, (750 - 300) / 1.5) = (200, 300).
// canvasToScreen() is the exact reverse.
Vec2 Canvas::screenToCanvas(Vec2 pixel) const {
    return {(pixel.x - screen_.x * 0.5f) / scale_, (screen_.y * 0.5f - pixel.y) / scale_};
}

Vec2 Canvas::canvasToScreen(Vec2 point) const {
    return {screen_.x * 0.5f + point.x * scale_, screen_.y * 0.5f - point.y * scale_};
}

void Canvas::fitRect() {
    screen_ = {std::max(screen_.x, 1.0f), std::max(screen_.y, 1.0f)};
    scale_ = scaleFor(screen_, referenceResolution);
    // Anchors and pivot are set just once, when the rectangle is first looked up or added.
    if (!rect_) {
        rect_ = rectOf(gameObject());
        if (!rect_) rect_ = &gameObject().add<RectTransform>();
        rect_->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect_->setPivot({0.5f, 0.5f});
    }
    rect_->setSizeDelta(size());
    rect_->setAnchoredPosition({});
}

void Canvas::layout(Vec2 screenPixels) {
    // Taken before the walk: if the walk itself moves a rectangle, the next call walks again
    // until the tree settles.
    const LaidOut now{screenPixels, scene().layoutVersion(),
                      UiSystem::of(scene()).safeArea(screenPixels)};
    if (now == laidOut_) return;
    const bool all = now.screen != laidOut_.screen || !(now.safeArea == laidOut_.safeArea) ||
                     laidOut_.rects == 0;
    laidOut_ = now;
    screen_ = screenPixels;
    fitRect();
    layoutTree(gameObject(), *this, rect_->rect(), all);
}

// Returns a reference, so a scene without a system needs an empty list that outlives the call.
const std::vector<Canvas*>& Canvas::ordered(const Scene& scene) {
    static const std::vector<Canvas*> none;
    const UiSystem* system = UiSystem::find(scene);
    return system ? system->canvases() : none;
}

void Canvas::onEnable() {
    laidOut_ = {};  // what changed while it was off was not laid out
    UiSystem::of(scene()).enrol(*this);
}

void Canvas::onDisable() {
    // Never make a system while the scene is being torn down.
    if (auto* system = scene().sceneRoot().get<UiSystem>()) system->leave(*this);
}

Canvas* Canvas::of(const GameObject& element) {
    return element.getInParent<Canvas>();
}

// Ancestors multiply from the left, so the element's own pose applies first. The canvas's pose is
// left out, which makes the result relative to the canvas.
Affine2 toCanvasSpace(const GameObject& element, const Canvas& canvas) {
    Affine2 m;
    for (const GameObject* o = &element; o && o != &canvas.gameObject(); o = o->parent())
        m = Affine2::fromPose(o->localPosition(), o->localRotation(), o->localScale()) * m;
    return m;
}

std::optional<Rect> screenRectOf(const GameObject& element) {
    const Canvas* canvas = Canvas::of(element);
    const RectTransform* rt = rectOf(element);
    if (!canvas || !rt) return std::nullopt;
    const Affine2 m = toCanvasSpace(element, *canvas);
    const Rect r = rt->rect();
    const Vec2 first = canvas->canvasToScreen(m.apply(r.min));
    Rect out{first, first};
    // All four corners are needed because the element may be rotated, and min and max are taken
    // anew because y flips. The result is the upright box around the element.
    for (const Vec2 corner : {Vec2{r.max.x, r.min.y}, r.max, Vec2{r.min.x, r.max.y}}) {
        const Vec2 p = canvas->canvasToScreen(m.apply(corner));
        out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
        out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
    }
    return out;
}

std::optional<Vec2> screenCenterOf(const GameObject& element) {
    const auto r = screenRectOf(element);
    if (!r) return std::nullopt;
    return r->center();
}

}  // namespace engine
