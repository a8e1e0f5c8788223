#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

// An axis-aligned rectangle. In the interface: in an element's own units, y up.
struct Rect {
    Vec2 min;
    Vec2 max;

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    Rect intersect(const Rect& o) const {
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
                {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
};

// Axis by axis: anchors and pivots are fractions per axis.
constexpr Vec2 scaled(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The rectangle of an interface element, placed in its parent's rectangle:
//  - anchorMin and anchorMax are fractions (0..1 from the bottom-left) of the parent's
//    rectangle; equal anchors pin the element to a point, different ones stretch it with
//    the parent: size = parent size * (anchorMax - anchorMin) + sizeDelta.
//  - pivot is the point of the element's own rectangle (fractions) that its object's local
//    position places, and the point that scale and rotation turn about.
//  - anchoredPosition is the pivot's offset from the anchor reference: the point between
//    the anchor corners at the pivot's fractions.
// The object's local position stays the one source of truth, so moves and tweens of the
// object work as on any other object. When the parent's rectangle changes, the position
// moves along so that the anchored position is kept. Units are the canvas's (reference
// pixels), y up. A parent without a rectangle counts as an empty one at its origin.
class RectTransform : public Component {
  public:
    // Fields: "anchorMin", "anchorMax" ([x, y]); "anchors": [x, y] for both, or a preset
    // ("stretch", "center", "top", "bottom", "left", "right", "top-left", "top-right",
    // "bottom-left", "bottom-right", "top-stretch", "middle-stretch", "bottom-stretch",
    // "left-stretch", "center-stretch", "right-stretch"); "pivot"; "size" (sizeDelta);
    // "anchoredPosition"; or "offsetMin" / "offsetMax" (edges from the anchor corners).
    void load(const nlohmann::json& fields, TemplateContext& context) override;
    // Added in code, the object keeps its local position as it is.
    void awake() override;
    LayoutRole layoutRole() const override { return kRectRole; }

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Each setter keeps the anchored position (so the rectangle may move) and brings the
    // children along at once.
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setSizeDelta(Vec2 v);

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    // The same, with the parent's rectangle already known (a layout group placing its
    // children).
    void setAnchoredPositionWithin(const Rect& parent, Vec2 p);

    // The rectangle's size, and a sizeDelta that gives this size with the current anchors.
    Vec2 size() const;
    void setSize(Vec2 size);
    void setWidth(float width) { setSize({width, size().y}); }
    void setHeight(float height) { setSize({size().x, height}); }
    // Both edges at once, as offsets from the anchor corners (left/bottom, right/top).
    void setOffsets(Vec2 offsetMin, Vec2 offsetMax);

    // In the object's own space: the pivot at the origin.
    Rect rect() const;
    // The same, inside a parent rectangle that is already known (the layout walk's).
    Rect rectWithin(const Rect& parent) const;
    // The parent's rectangle in the parent's space (the object's local position is in it).
    Rect parentRect() const;

    // Moves the object so that its anchored position is kept after the parent's rectangle
    // changed; true when it moved. Does not descend: the canvas walks the tree each frame.
    bool followParent();
    // The same, with the parent's rectangle already known.
    bool followParent(const Rect& parent);
    // The layout walk's note of the parent rectangle it last laid this element out in: an
    // element unchanged since, in the same rectangle, is as that walk left it.
    bool laidOutIn(const Rect& parent) const {
        return laidOutOnce_ && parent.min == laidOutIn_.min && parent.max == laidOutIn_.max;
    }
    void noteLaidOutIn(const Rect& parent) {
        laidOutIn_ = parent;
        laidOutOnce_ = true;
    }

  private:
    Vec2 anchorReference() const;
    Vec2 anchorReferenceWithin(const Rect& parent) const;
    // Puts the object at `anchored` from the current reference.
    void place(Vec2 anchored);
    void placeFrom(Vec2 reference, Vec2 anchored);
    // After the own rectangle changed: the children's references moved.
    void childrenFollow();
    void childrenFollowWithin(const Rect& own);
    // Tells the scene that interface layouts must look again.
    void changed();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Vec2 anchorRef_;  // the reference the local position was last placed from
    bool placed_ = false;
    Rect laidOutIn_;
    bool laidOutOnce_ = false;
};

// The rectangle component of an object, nullptr when it has none.
RectTransform* rectOf(const GameObject& obj);

}  // namespace engine
