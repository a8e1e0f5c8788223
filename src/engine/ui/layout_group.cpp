/*
 * Turns a stack's settings into anchors, sizes and positions written to the children's rectangles.
 * Loading keeps the present value of a setting that is absent or not understood. A rebuild settles
 * heights from the inside out (nested groups that fit their content, then this group) and only
 * then places the children from the finished rectangle. Measuring and placing pick the children
 * through one helper, so both agree on which of them take room.
 */
#include "engine/ui/layout_group.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

VerticalLayoutGroup::Padding readPadding(const nlohmann::json& fields,
                                         VerticalLayoutGroup::Padding p) {
    const auto it = fields.find("padding");
    if (it == fields.end()) return p;
    // A size beyond the content's range is reported; the build is then refused.
    const auto outOfRange = [](const nlohmann::json& v) {
        return !withinContentRange("padding", v);
    };
    if (it->is_number()) {
        if (outOfRange(*it)) return p;
        const float v = it->get<float>();
        return {v, v, v, v};
    }
    if (it->is_array() && it->size() == 4) {
        // Order: left, right, top, bottom. An entry that is no number or is out of range leaves
        // its side as it was, so [8, null, 4, 4] keeps the old right padding.
        float* parts[] = {&p.left, &p.right, &p.top, &p.bottom};
        for (std::size_t i = 0; i < 4; ++i)
            if ((*it)[i].is_number() && !outOfRange((*it)[i])) *parts[i] = (*it)[i].get<float>();
        return p;
    }
    if (it->is_object()) {
        p.left = field(*it, "left", p.left);
        p.right = field(*it, "right", p.right);
        p.top = field(*it, "top", p.top);
        p.bottom = field(*it, "bottom", p.bottom);
    }
    return p;
}

template <class F>
void forEachLaidOut(const GameObject& group, F&& visit) {
    for (const auto& child : group.children())
        if (child->activeSelf())
            if (RectTransform* rt = rectOf(*child)) visit(*child, *rt);
}

}  // namespace

void VerticalLayoutGroup::load(const nlohmann::json& fields, TemplateContext& context) {
    Component::load(fields, context);
    padding = readPadding(fields, padding);
    spacing = field(fields, "spacing", spacing);
    const std::string align = field(fields, "childAlignment", std::string());
    if (align == "left") childAlignment = Alignment::Left;
    if (align == "center") childAlignment = Alignment::Center;
    if (align == "right") childAlignment = Alignment::Right;
    controlChildWidth = field(fields, "controlChildWidth", controlChildWidth);
    fitHeight = field(fields, "fitHeight", fitHeight);
}

// Padding 10 and 10, three children 50 high and spacing 5 give 20 + 150 + 10 = 180. Without
// children only the padding remains.
float VerticalLayoutGroup::preferredHeight() const {
    float height = padding.top + padding.bottom;
    int count = 0;
    forEachLaidOut(gameObject(), [&](GameObject&, RectTransform& rt) {
        height += rt.size().y;
        ++count;
    });
    return height + (count > 1 ? spacing * static_cast<float>(count - 1) : 0.0f);
}

void VerticalLayoutGroup::rebuild() {
    RectTransform* own = rectOf(gameObject());
    if (!own) return;
    // Nested groups that fit their content first, so their heights are current.
    forEachLaidOut(gameObject(), [](GameObject& child, RectTransform&) {
        if (!(child.layoutRoles() & kGroupRole)) return;
        if (auto* inner = child.get<VerticalLayoutGroup>(); inner && inner->fitHeight)
            inner->rebuild();
    });
    if (fitHeight) own->setHeight(preferredHeight());

    // The group's rectangle is worked out once for all its children (each asking for its
    // parent's would work out the chain up to the canvas again).
    const Rect r = own->rect();
    const float innerWidth = r.size().x - padding.left - padding.right;
    float top = padding.top;  // from the group's top edge down
    forEachLaidOut(gameObject(), [&](GameObject&, RectTransform& rt) {
        // Read before the anchors change: once both anchors share a point, the parent adds nothing
        // to the size, so the full size must go into the size delta or a stretched child would
        // collapse.
        const Vec2 size = rt.rectWithin(r).size();
        const float width = controlChildWidth ? innerWidth : size.x;
        float left = padding.left;
        if (childAlignment == Alignment::Center) left += (innerWidth - width) * 0.5f;
        if (childAlignment == Alignment::Right) left += innerWidth - width;
        rt.setAnchors({0, 1}, {0, 1});
        rt.setSizeDelta({width, size.y});
        const Vec2 pivot = rt.pivot();
        // Measured from the group's top-left corner with y up, so down is negative. With top 10,
        // height 50 and pivot y 0.5 the pivot lands at -35 and the upper edge at -10.
        rt.setAnchoredPositionWithin(r, {left + width * pivot.x, -top - size.y * (1.0f - pivot.y)});
        top += size.y + spacing;
    });
}

}  // namespace engine
