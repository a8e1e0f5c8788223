/*
 * Fits a rectangle's vertical anchors to the device's safe area, on awake and again when a layout
 * pass finds the area changed.
 */
#include "engine/ui/safe_area.hpp"

#include "engine/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void SafeArea::awake() {
    panel = rectOf(gameObject());
    if (const Canvas* canvas = Canvas::of(gameObject())) apply(*canvas);
}

void SafeArea::apply(const Canvas& canvas) {
    if (!panel) return;
    const Vec2 screen = canvas.screenSize();
    const ScreenArea area = UiSystem::of(scene()).safeArea(screen);
    if (lastSafeArea == area) return;
    lastSafeArea = area;
    // With a screen 2000 pixels high, y 100 and height 1800 give anchors 0.05 and 0.95.
    panel->setAnchors({panel->anchorMin().x, area.y / screen.y},
                      {panel->anchorMax().x, (area.y + area.height) / screen.y});
}

}  // namespace engine
