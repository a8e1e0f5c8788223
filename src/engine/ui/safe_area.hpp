#pragma once

#include <optional>

#include "engine/component.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class Canvas;

// A rectangle of the screen in pixels from its bottom-left corner (as devices report
// their safe area).
struct ScreenArea {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const ScreenArea&) const = default;
};

// Keeps its rectangle clear of a phone's notch and rounded corners: whenever the device's
// safe area differs from the one last applied, the rectangle's vertical anchors are set to
// the safe area's bottom and top (as fractions of the screen height). The horizontal
// anchors stay as the scene set them.
class SafeArea : public Component {
  public:
    void awake() override;
    LayoutRole layoutRole() const override { return kSafeAreaRole; }

    // The canvas calls it in its layout, every frame.
    void apply(const Canvas& canvas);

    RectTransform* panel = nullptr;
    std::optional<ScreenArea> lastSafeArea;
};

}  // namespace engine
