#pragma once

#include "engine/math.hpp"

namespace engine {

// The input of one frame, filled by the host from the device (or by tests).
struct Input {
    // Primary pointer (mouse button 1 or the first finger), in screen pixels, y down.
    bool pointerDown = false;  // went down this frame
    bool pointerHeld = false;  // is down
    bool pointerUp = false;    // went up this frame
    Vec2 pointerPosition;
    float wheel = 0.0f;  // mouse wheel steps this frame, positive away from the user

    bool backPressed = false;  // Escape or the device back key, this frame

    // Arrows and WASD on desktop, or a test's setJoystick: each axis in -1 ... 1.
    Vec2 keyboardAxes;

    // Clears the one-frame edges; held state and positions stay.
    void beginFrame() {
        pointerDown = pointerUp = backPressed = false;
        wheel = 0.0f;
    }
};

}  // namespace engine
