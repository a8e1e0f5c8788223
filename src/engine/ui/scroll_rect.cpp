/*
 * Moves a content rectangle inside a viewport and keeps it covering that viewport. Drags, wheel
 * steps, inertia and the normalized position all end in moveContent, which clamps the motion in
 * the viewport's space and then shifts the content's anchored position. Between beginDrag and
 * endDrag, lateUpdate turns the summed drag motion into a velocity; after the release it spends
 * that velocity as a decaying glide.
 */
#include "engine/ui/scroll_rect.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/child_link.hpp"

namespace engine {

namespace {

// A vector of one object's space in another's.
Vec2 vectorBetween(const GameObject& from, const GameObject& to, Vec2 v) {
    return to.localToWorld().inverse().applyVector(from.localToWorld().applyVector(v));
}

// How far a span must move to cover the viewport's span: none while it covers it, and a
// span shorter than the viewport goes to the viewport's `alignMax` end.
float coverOffset(float min, float max, float viewMin, float viewMax, bool alignMax) {
    // With a view of 0 to 100, a span of 0 to 60 moves by 40 when aligned to the maximum. A longer
    // span of 20 to 320 has a gap at the low end and moves by -20.
    if (max - min < viewMax - viewMin) return alignMax ? viewMax - max : viewMin - min;
    if (min > viewMin) return viewMin - min;
    if (max < viewMax) return viewMax - max;
    return 0.0f;
}

}  // namespace

void ScrollRect::load(const nlohmann::json& fields, TemplateContext& context) {
    Component::load(fields, context);
    horizontal = field(fields, "horizontal", horizontal);
    vertical = field(fields, "vertical", vertical);
    inertia = field(fields, "inertia", inertia);
    decelerationRate = field(fields, "decelerationRate", decelerationRate);
    wheelStep = field(fields, "wheelStep", wheelStep);
    linkChild(context, *this, fields, "content", "Viewport/Content", content_);
    linkChild(context, *this, fields, "viewport", "Viewport", viewport_);
}

void ScrollRect::awake() {
    if (!viewport_) viewport_ = rectOf(gameObject());
}

Rect ScrollRect::contentBounds() const {
    if (!content_ || !viewport_) return {};
    const GameObject& c = content_->gameObject();
    const Affine2 toViewport = viewport_->gameObject().localToWorld().inverse() * c.localToWorld();
    const Rect r = content_->rect();
    const Vec2 first = toViewport.apply(r.min);
    Rect out{first, first};
    // All four corners are needed: if the content is rotated relative to the viewport, two
    // opposite ones would not give its bounds.
    for (const Vec2 corner : {Vec2{r.max.x, r.min.y}, r.max, Vec2{r.min.x, r.max.y}}) {
        const Vec2 p = toViewport.apply(corner);
        out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
        out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
    }
    return out;
}

void ScrollRect::moveContent(Vec2 delta) {
    if (!content_ || !viewport_) return;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    const Rect view = viewport_->rect();
    Rect c = contentBounds();
    c.min += delta;
    c.max += delta;
    if (horizontal) {
        const float fix = coverOffset(c.min.x, c.max.x, view.min.x, view.max.x, false);
        // A correction means the content has hit an end, so the speed on that axis is dropped and
        // the glide stops there.
        if (fix != 0.0f) velocity_.x = 0.0f;
        delta.x += fix;
    }
    if (vertical) {
        const float fix = coverOffset(c.min.y, c.max.y, view.min.y, view.max.y, true);
        if (fix != 0.0f) velocity_.y = 0.0f;
        delta.y += fix;
    }
    if (delta == Vec2{}) return;
    // The delta is in the viewport's space, but the anchored position changes in the parent's, so
    // any scale or rotation between the two is converted here.
    const GameObject* parent = content_->gameObject().parent();
    const Vec2 local = parent ? vectorBetween(viewport_->gameObject(), *parent, delta) : delta;
    content_->setAnchoredPosition(content_->anchoredPosition() + local);
}

void ScrollRect::beginDrag() {
    dragging_ = true;
    velocity_ = {};
    dragSinceUpdate_ = {};
}

void ScrollRect::dragBy(Vec2 canvasDelta) {
    if (!viewport_) return;
    const Canvas* canvas = Canvas::of(gameObject());
    const Vec2 delta =
        canvas ? vectorBetween(canvas->gameObject(), viewport_->gameObject(), canvasDelta)
               : canvasDelta;
    // Adds up the pointer's whole motion, including what moveContent then clamps away; lateUpdate
    // reads and clears the sum.
    dragSinceUpdate_ += delta;
    moveContent(delta);
}

void ScrollRect::endDrag() {
    dragging_ = false;
}

void ScrollRect::scrollWheel(float steps) {
    velocity_ = {};
    // A step away from the user shows what lies above: the content moves down.
    moveContent(vertical ? Vec2{0.0f, -steps * wheelStep} : Vec2{steps * wheelStep, 0.0f});
}

void ScrollRect::lateUpdate() {
    const float dt = scene().clock().unscaledDeltaTime;
    if (dragging_) {
        // Smooths the speed over frames: 10 units in 1/60 s is 600 per second, and with a weight
        // of 1/6 a velocity of 0 becomes 100. Frames of 0.1 s or longer take the new speed whole.
        if (dt > 0.0f) velocity_ = lerp(velocity_, dragSinceUpdate_ / dt, std::min(1.0f, dt * 10));
        dragSinceUpdate_ = {};
        moveContent({});
        return;
    }
    if (inertia && dt > 0.0f && velocity_.sqrLength() > 0.0f) {
        // The power makes the decay independent of the frame rate: at a rate of 0.135, half a
        // second leaves about 0.37 of the speed.
        velocity_ *= std::pow(decelerationRate, dt);
        // The decay alone would only approach zero, so speeds under one unit per second end the
        // glide.
        if (velocity_.length() < 1.0f) velocity_ = {};
        moveContent(velocity_ * dt);
    } else {
        velocity_ = {};
        // The content may have changed size.
        moveContent({});
    }
}

float ScrollRect::verticalNormalizedPosition() const {
    if (!viewport_) return 0.0f;
    const Rect c = contentBounds();
    const Rect view = viewport_->rect();
    const float range = c.size().y - view.size().y;
    // Content 400 high in a view of 100 has a range of 300; with its bottom 75 below the view's,
    // the result is 0.25. Content that fits counts as being at the top.
    return range > 0.0f ? clamp01((view.min.y - c.min.y) / range) : 1.0f;
}

void ScrollRect::setVerticalNormalizedPosition(float t) {
    if (!viewport_) return;
    const Rect c = contentBounds();
    const Rect view = viewport_->rect();
    const float range = std::max(0.0f, c.size().y - view.size().y);
    const float wantedMin = view.min.y - clamp01(t) * range;
    velocity_ = {};
    moveContent({0.0f, wantedMin - c.min.y});
}

}  // namespace engine
