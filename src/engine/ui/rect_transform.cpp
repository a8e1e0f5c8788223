/*
 * Derives an element's rectangle and place from its parent's rectangle, its anchors, pivot and
 * size delta. The object's local position is what is stored; the anchored position is that minus
 * anchorRef_, the anchor point last used, so the two must be updated together. Setters mark the
 * layout as changed, place the element again at the same anchored position and let the subtree
 * follow. The variants ending in Within take a parent rectangle already worked out, while the
 * others climb the tree for it.
 */
#include "engine/ui/rect_transform.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/ui/layout_group.hpp"

namespace engine {

namespace {

// Anchors are fractions of the parent's rectangle with y up, so 1 is the top. Equal corners pin
// the element to a point; where they differ it stretches with the parent on that axis.
struct AnchorPreset {
    std::string_view name;
    Vec2 min;
    Vec2 max;
};

constexpr std::array<AnchorPreset, 16> kPresets{{
    {"stretch", {0, 0}, {1, 1}},
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},
    {"top-left", {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}},
    {"bottom-left", {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}},
    {"top-stretch", {0, 1}, {1, 1}},
    {"middle-stretch", {0, 0.5f}, {1, 0.5f}},
    {"bottom-stretch", {0, 0}, {1, 0}},
    {"left-stretch", {0, 0}, {0, 1}},
    {"center-stretch", {0.5f, 0}, {0.5f, 1}},
    {"right-stretch", {1, 0}, {1, 1}},
}};

}  // namespace

RectTransform* rectOf(const GameObject& obj) {
    // Only a RectTransform takes the rectangle's role.
    return static_cast<RectTransform*>(obj.layoutRect());
}

void RectTransform::load(const nlohmann::json& fields, TemplateContext& context) {
    Component::load(fields, context);
    gameObject().markLaidOut();
    changed();
    if (const auto it = fields.find("anchors"); it != fields.end()) {
        if (it->is_string()) {
            const std::string name = it->get<std::string>();
            bool known = false;
            for (const AnchorPreset& p : kPresets)
                if (p.name == name) {
                    anchorMin_ = p.min;
                    anchorMax_ = p.max;
                    known = true;
                }
            if (!known)
                log().warn("RectTransform on \"{}\": unknown anchors \"{}\"", gameObject().name(),
                           name);
        } else {
            // One point for both corners, so this form never stretches.
            anchorMin_ = anchorMax_ = toVec2(*it, anchorMin_, "anchors");
        }
    }
    // Read after "anchors", so either corner can override the preset. Pivot and size come before
    // the placing below, which depends on them.
    anchorMin_ = fieldVec2(fields, "anchorMin", anchorMin_);
    anchorMax_ = fieldVec2(fields, "anchorMax", anchorMax_);
    pivot_ = fieldVec2(fields, "pivot", pivot_);
    sizeDelta_ = fieldVec2(fields, "size", sizeDelta_);
    anchorRef_ = anchorReference();
    // Offsets decide both size and place: with either one given, "size" is overwritten and
    // "anchoredPosition" is not read.
    if (fields.contains("offsetMin") || fields.contains("offsetMax")) {
        setOffsets(fieldVec2(fields, "offsetMin"), fieldVec2(fields, "offsetMax"));
    } else {
        place(fieldVec2(fields, "anchoredPosition"));
    }
}

void RectTransform::awake() {
    gameObject().markLaidOut();
    changed();
    // An element nothing has placed yet keeps its local position; only the reference is taken, and
    // the anchored position follows from it.
    if (!placed_) anchorRef_ = anchorReference();
    placed_ = true;
}

// Recursive through rect(), up to the first ancestor without a rectangle, which counts as an empty
// one.
Rect RectTransform::parentRect() const {
    const GameObject* parent = gameObject().parent();
    const RectTransform* pr = parent ? rectOf(*parent) : nullptr;
    return pr ? pr->rect() : Rect{};
}

Vec2 RectTransform::size() const {
    return scaled(parentRect().size(), anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
    return rectWithin(parentRect());
}

// The pivot is the origin of the element's own space. In a parent 400 wide, anchors 0 to 1 and
// size delta -40 give a width of 360, from -180 to 180 with pivot x 0.5.
Rect RectTransform::rectWithin(const Rect& parent) const {
    const Vec2 s = scaled(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-scaled(s, pivot_), scaled(s, Vec2{1, 1} - pivot_)};
}

Vec2 RectTransform::anchorReference() const {
    return anchorReferenceWithin(parentRect());
}

Vec2 RectTransform::anchorReferenceWithin(const Rect& parent) const {
    // The pivot picks the point between the anchors: with a parent from -200 to 200, anchors 0 to
    // 1 and pivot 0.25, the reference is -200 + 400 * 0.25 = -100.
    const Vec2 anchor = anchorMin_ + scaled(anchorMax_ - anchorMin_, pivot_);
    return parent.min + scaled(parent.size(), anchor);
}

Vec2 RectTransform::anchoredPosition() const {
    return gameObject().localPosition() - anchorRef_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    place(p);
}

void RectTransform::setAnchoredPositionWithin(const Rect& parent, Vec2 p) {
    placeFrom(anchorReferenceWithin(parent), p);
}

void RectTransform::place(Vec2 anchored) {
    placeFrom(anchorReference(), anchored);
}

void RectTransform::placeFrom(Vec2 reference, Vec2 anchored) {
    placed_ = true;
    // Stored even when the position turns out the same, since the anchored position is read back
    // against it.
    anchorRef_ = reference;
    const Vec2 target = anchorRef_ + anchored;
    if (gameObject().localPosition() == target) return;
    gameObject().setLocalPosition(target);
    // Only a layout group lays out its children's places; elsewhere a place is the
    // element's own and no layout depends on it.
    if (const GameObject* parent = gameObject().parent();
        parent && (parent->layoutRoles() & kGroupRole) && parent->get<VerticalLayoutGroup>())
        changed();
}

// Both calls matter: Canvas::layout returns early while the scene's layout version stands still,
// and its walk passes over elements that are not marked dirty.
void RectTransform::changed() {
    gameObject().markLayoutDirty();
    scene().layoutChanged();
}

bool RectTransform::followParent() {
    return followParent(parentRect());
}

bool RectTransform::followParent(const Rect& parent) {
    const Vec2 ref = anchorReferenceWithin(parent);
    if (ref == anchorRef_) return false;
    // Read against the old reference, before it is replaced. A reference going from 0 to 50 takes
    // an element at 20 to 70, still 20 from its anchor.
    const Vec2 anchored = anchoredPosition();
    anchorRef_ = ref;
    gameObject().setLocalPosition(ref + anchored);
    return true;
}

void RectTransform::childrenFollow() {
    childrenFollowWithin(rect());
}

// Each level hands its rectangle down: a child asking for its parent's would work out the
// chain up to the canvas again, for every element of the tree.
void RectTransform::childrenFollowWithin(const Rect& own) {
    for (const auto& child : gameObject().children())
        if (RectTransform* r = rectOf(*child)) {
            // The result is ignored on purpose: a centred child may stay put while its stretched
            // size changes, and its own children must still follow.
            r->followParent(own);
            r->childrenFollowWithin(r->rectWithin(own));
        }
}

void RectTransform::setAnchorMin(Vec2 v) {
    setAnchors(v, anchorMax_);
}

void RectTransform::setAnchorMax(Vec2 v) {
    setAnchors(anchorMin_, v);
}

// The size delta is kept, so the size may jump: 100 wide at a point becomes 500 when stretched
// across a parent of 400.
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    changed();
    const Vec2 anchored = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    place(anchored);
    childrenFollow();
}

// The anchored position is kept, so the rectangle shifts instead: at a point anchor, 100 wide,
// moving pivot x from 0 to 1 slides it 100 to the left.
void RectTransform::setPivot(Vec2 v) {
    if (v == pivot_) return;
    changed();
    const Vec2 anchored = anchoredPosition();
    pivot_ = v;
    place(anchored);
    childrenFollow();
}

void RectTransform::setSizeDelta(Vec2 v) {
    if (v == sizeDelta_) return;
    changed();
    const Vec2 anchored = anchoredPosition();
    sizeDelta_ = v;
    place(anchored);
    childrenFollow();
}

// Solves size() for the size delta: 360 wide, stretched in a parent of 400, is stored as -40. A
// later change of the parent's size changes it again.
void RectTransform::setSize(Vec2 s) {
    setSizeDelta(s - scaled(parentRect().size(), anchorMax_ - anchorMin_));
}

// Offsets run from each anchor corner to the same corner of the rectangle. Stretched with (10, 10)
// and (-10, -10), the size delta is -20 per axis and, with a centred pivot, the anchored position
// is 10 - 10 = 0.
void RectTransform::setOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    changed();
    sizeDelta_ = offsetMax - offsetMin;
    place(offsetMin + scaled(sizeDelta_, pivot_));
    childrenFollow();
}

}  // namespace engine
