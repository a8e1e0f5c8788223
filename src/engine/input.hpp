#pragma once

#include <string>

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

    // Set by the interface in the frame's input phase: the current press (from the frame it
    // went down to the frame it went up) landed on interface, so it is neither a world tap
    // nor a joystick drag.
    bool pointerCapturedByUi = false;

    // Text typed this frame (UTF-8) and the editing keys, from the device's text input.
    std::string text;
    int textBackspaces = 0;
    bool textSubmitted = false;  // Return
    // Set by the interface while a text field has the focus: the host keeps the device's
    // text input (the on-screen keyboard on a phone) open.
    bool textInputWanted = false;

    // Arrows and WASD on desktop, or a test's setJoystick: each axis in -1 ... 1.
    Vec2 keyboardAxes;

    // Clears the one-frame edges; held state and positions stay.
    void beginFrame() {
        pointerDown = pointerUp = backPressed = false;
        wheel = 0.0f;
        text.clear();
        textBackspaces = 0;
        textSubmitted = false;
    }
};

}  // namespace engine
