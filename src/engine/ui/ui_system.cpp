/*
 * Turns one frame of pointer, wheel and text input into calls on interface controls. A press finds
 * its target by walking the canvases front to back, then climbs from that target to the control
 * and scroll view that will own it. Those owners stay in shared press state that the begin, move
 * and end steps read in that order. They are kept as references that are checked for null at every
 * use, since a control may go away in mid-press.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

namespace {

Affine2 poseOf(const GameObject& obj) {
    return Affine2::fromPose(obj.localPosition(), obj.localRotation(), obj.localScale());
}

bool isRaycastTarget(const GameObject& obj) {
    for (const auto& c : obj.components())
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled())
            if (g->raycastTarget) return true;
    return false;
}

bool clips(const GameObject& obj) {
    const auto* mask = obj.get<RectMask>();
    return mask && mask->enabled();
}

// The top-most raycast target at canvas point `p` in `obj`'s subtree: later children lie
// over earlier ones, and children over their parent.
GameObject* hitBelow(GameObject& obj, const Affine2& toCanvas, Vec2 p) {
    const RectTransform* rt = rectOf(obj);
    const bool target = rt && isRaycastTarget(obj);
    const bool masked = rt && clips(obj);
    // Filled only for a target or a mask, the two cases that read it, so plain grouping objects
    // cost no matrix inverse.
    Vec2 local;
    if (target || masked) local = toCanvas.inverse().apply(p);
    // A point outside the mask rules out the whole subtree, not just this object.
    if (masked && !rt->rect().contains(local)) return nullptr;
    const auto& children = obj.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& child = **it;
        // A nested canvas is left out here because hitTest searches each enrolled canvas by
        // itself, in its own units.
        if (!child.activeSelf() || child.get<Canvas>()) continue;
        // Poses multiply on the way down: with plain offsets, a child at x 10 in a parent at x 100
        // sees canvas x 115 as its own 5.
        if (GameObject* hit = hitBelow(child, toCanvas * poseOf(child), p)) return hit;
    }
    // Tested after the children, which may therefore be hit outside this rectangle when no mask
    // clips them.
    return target && rt->rect().contains(local) ? &obj : nullptr;
}

// The nearest enabled T from `from` up to the canvas object.
template <class T>
T* nearest(GameObject* from, const GameObject& canvasObject) {
    // A disabled T is passed over and the climb goes on; the canvas object itself is still tried
    // before stopping.
    for (GameObject* o = from; o; o = o->parent()) {
        if (T* t = o->get<T>(); t && t->enabled()) return t;
        if (o == &canvasObject) break;
    }
    return nullptr;
}

}  // namespace

const UiSystem* UiSystem::find(const Scene& scene) {
    return scene.sceneRoot().get<UiSystem>();
}

// The list holds bare pointers, so a canvas must leave before it is destroyed. Enrolling twice
// keeps one entry.
void UiSystem::enrol(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::leave(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void UiSystem::enrol(Joystick& joystick) {
    if (std::find(joysticks_.begin(), joysticks_.end(), &joystick) == joysticks_.end())
        joysticks_.push_back(&joystick);
}

void UiSystem::leave(Joystick& joystick) {
    std::erase(joysticks_, &joystick);
}

// Sorted at each call, so a changed sortingOrder counts from the next one. Orders 5, 0, 5 become
// 0, 5, 5, the two fives in their former order.
const std::vector<Canvas*>& UiSystem::canvases() const {
    // Few canvases, mostly in order already: an in-place stable sort costs next to nothing
    // and allocates nothing.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i;
             j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder; --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    return canvases_;
}

UiSystem& UiSystem::of(Scene& scene) {
    if (auto* existing = scene.sceneRoot().get<UiSystem>()) return *existing;
    return scene.sceneRoot().add<UiSystem>();
}

void UiSystem::awake() {
    // The hook holds a Ref, not a bare pointer, so a call after this component is gone does
    // nothing.
    scene().addPhaseHook(FramePhase::Input, [self = Ref<UiSystem>(this)] {
        if (UiSystem* s = self.get()) s->processInput();
    });
}

void UiSystem::onDestroy() {
    forgetPress();
    focus_.reset();
}

ScreenArea UiSystem::safeArea(Vec2 screenPixels) const {
    return safeArea_ ? *safeArea_ : ScreenArea{0, 0, screenPixels.x, screenPixels.y};
}

std::optional<UiSystem::Hit> UiSystem::hitTest(Vec2 screenPoint) const {
    const auto& all = canvases();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Canvas& canvas = **it;
        const Vec2 p = canvas.screenToCanvas(screenPoint);
        // The walk starts without the canvas object's own pose, as `p` is already in canvas units.
        if (GameObject* target = hitBelow(canvas.gameObject(), Affine2{}, p))
            return Hit{target, &canvas, p};
    }
    return std::nullopt;
}

Selectable* UiSystem::controlAt(Vec2 screenPoint) const {
    const auto hit = hitTest(screenPoint);
    return hit ? nearest<Selectable>(hit->target, hit->canvas->gameObject()) : nullptr;
}

void UiSystem::setFocus(InputField* field) {
    InputField* old = focus_.get();
    if (old == field) return;
    // Stored before the callbacks, so a field that asks for the focus from focusChanged sees the
    // new one.
    focus_ = field;
    if (old) old->focusChanged(false);
    if (field) field->focusChanged(true);
}

// Leaves captured_ alone: processInput still reports it in the frame of the release.
void UiSystem::forgetPress() {
    press_.reset();
    drag_.reset();
    pressCanvas_.reset();
    dragging_ = false;
}

void UiSystem::beginPress(Vec2 point) {
    if (Selectable* old = press_.get()) old->pointerCancel();
    forgetPress();
    const auto hit = hitTest(point);
    captured_ = hit.has_value();
    if (!hit) {
        setFocus(nullptr);
        return;
    }
    const GameObject& canvasObject = hit->canvas->gameObject();
    press_ = nearest<Selectable>(hit->target, canvasObject);
    drag_ = nearest<ScrollRect>(hit->target, canvasObject);
    pressCanvas_ = hit->canvas;
    pressPoint_ = lastPoint_ = point;
    // Comes before pointerDown, so a focus taken there is not dropped again here.
    if (focus_.get() && focus_.get() != press_.get()) setFocus(nullptr);
    if (Selectable* s = press_.get()) s->pointerDown({point, hit->canvasPoint, hit->canvas});
}

void UiSystem::movePress(Vec2 point) {
    const Canvas* canvas = pressCanvas_.get();
    if (!canvas) return;
    const PointerEvent event{point, canvas->screenToCanvas(point), canvas};
    Selectable* press = press_.get();
    ScrollRect* drag = drag_.get();
    // Straight-line distance from the press point: a move of (12, 16) is 20 units and stays a
    // press, (15, 20) is 25 and starts a drag.
    if (!dragging_ && drag && !(press && press->keepsDrag()) &&
        distance(event.canvasPoint, canvas->screenToCanvas(pressPoint_)) > kDragThreshold) {
        dragging_ = true;
        if (press) press->pointerCancel();
        press_.reset();
        press = nullptr;
        drag->beginDrag();
    }
    if (dragging_ && drag) {
        // Moves by the step since the last call: with one pixel per unit, a pointer at 0, 20, then
        // 30 starts dragging at 30 and scrolls by 10.
        drag->dragBy(event.canvasPoint - canvas->screenToCanvas(lastPoint_));
    } else if (press && !(point == lastPoint_)) {
        press->pointerMove(event);
    }
    lastPoint_ = point;
}

void UiSystem::endPress(Vec2 point) {
    const Canvas* canvas = pressCanvas_.get();
    if (dragging_) {
        if (ScrollRect* drag = drag_.get()) drag->endDrag();
    } else if (Selectable* press = press_.get(); press && canvas) {
        const auto hit = hitTest(point);
        // Hit-tested afresh, so a release counts as inside only if the same control is still the
        // nearest one under the pointer.
        const bool inside =
            hit && nearest<Selectable>(hit->target, hit->canvas->gameObject()) == press;
        press->pointerUp({point, canvas->screenToCanvas(point), canvas}, inside);
    }
    forgetPress();
}

void UiSystem::processInput() {
    Input& in = scene().input();
    for (Canvas* canvas : canvases()) canvas->layout(scene().screenSize());

    const Vec2 point = in.pointerPosition;
    // Cleared only once the pointer is idle, so the release frame still counts as the interface's.
    if (!in.pointerDown && !in.pointerHeld && !in.pointerUp) captured_ = false;
    if (in.pointerDown) beginPress(point);
    // Runs on the release frame too, before endPress, so a last jump past the threshold ends as a
    // drag, not a click.
    if (captured_ && (in.pointerHeld || in.pointerUp)) movePress(point);
    if (captured_ && in.pointerUp) endPress(point);
    in.pointerCapturedByUi = captured_;

    if (in.wheel != 0.0f)
        if (const auto hit = hitTest(point))
            if (ScrollRect* s = nearest<ScrollRect>(hit->target, hit->canvas->gameObject()))
                s->scrollWheel(in.wheel);

    if (InputField* field = focus_.get(); field && !field->isActiveAndEnabled()) setFocus(nullptr);
    if (InputField* field = focus_.get())
        field->receive(in.text, in.textBackspaces, in.textSubmitted);
    // Read again, as receive may have changed the focus.
    in.textInputWanted = focus_.get() != nullptr;

    for (std::size_t i = 0; i < joysticks_.size(); ++i) joysticks_[i]->process(in);
}

}  // namespace engine
