#pragma once

#include <cstdint>

#include "engine/component.hpp"

namespace engine {

// Stacks the active children of its object from the top down: padding inside the edges,
// spacing between the children. Each child is pinned to the top-left corner; with
// controlChildWidth it takes the inner width, otherwise it keeps its own width and is
// placed by childAlignment. With fitHeight the group's own height follows its content,
// as a scroll view's content needs. The canvas rebuilds every group before input and
// drawing; call rebuild() to see the positions at once (after adding rows, say).
class VerticalLayoutGroup : public Component {
  public:
    enum class Alignment : std::uint8_t { Left, Center, Right };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Padding padding;
    float spacing = 0.0f;
    Alignment childAlignment = Alignment::Left;
    bool controlChildWidth = true;
    bool fitHeight = false;

    // Fields: "padding" (a number, [left, right, top, bottom] or an object of those),
    // "spacing", "childAlignment" ("left", "center", "right"), "controlChildWidth",
    // "fitHeight".
    void load(const nlohmann::json& fields, TemplateContext& context) override;
    LayoutRole layoutRole() const override { return kGroupRole; }

    void rebuild();
    // The height the children take, with the padding and spacing.
    float preferredHeight() const;
};

}  // namespace engine
