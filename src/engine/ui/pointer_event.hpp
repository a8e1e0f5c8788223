#pragma once

#include "engine/math.hpp"

namespace engine {

class Canvas;
class GameObject;

// The pointer as the interface hands it to a control.
struct PointerEvent {
    Vec2 screenPoint;  // pixels, y down
    Vec2 canvasPoint;  // in the canvas's space
    const Canvas* canvas = nullptr;
};

// The pointer in an element's own space (where its rectangle is).
Vec2 localPoint(const GameObject& element, const PointerEvent& event);

}  // namespace engine
