/*
 * Turns SDL events into the scene's input state and the host's held steering keys. readSdlInput
 * adds one event at a time to that shared input. finishSdlInput then polls SDL for the pointer and
 * brings SDL's text input in line with what the fields want.
 */
#include "app/sdl_input.hpp"

#include <algorithm>

#include "app/game_host.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/scene.hpp"

namespace app {

namespace {

// The steering key of a key code, or nothing.
const char* steeringKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
        case SDLK_a:
            return "left";
        case SDLK_RIGHT:
        case SDLK_d:
            return "right";
        case SDLK_DOWN:
        case SDLK_s:
            return "down";
        case SDLK_UP:
        case SDLK_w:
            return "up";
        default:
            return nullptr;
    }
}

// A press while a field has the focus reaches holdKey as a release, and real releases pass as they
// are, so typing cannot leave a steering key held.
void readKey(GameHost& host, const SDL_KeyboardEvent& key, bool pressed) {
    engine::Input& in = host.scene().input();
    // While a text field has the focus, keys type; they do not steer.
    const bool down = pressed && !in.textInputWanted;
    // Backspaces are counted, not flagged, so several within one frame all take effect.
    if (pressed && in.textInputWanted) {
        if (key.keysym.sym == SDLK_BACKSPACE) ++in.textBackspaces;
        if (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER)
            in.textSubmitted = true;
    }
    if (const char* name = steeringKey(key.keysym.sym)) host.holdKey(name, down);
    // Auto-repeat is left out, so holding the key goes back once; while a field has the focus
    // `down` is false and the key does nothing here.
    if ((key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_AC_BACK) && down && !key.repeat)
        in.backPressed = true;
}

}  // namespace

bool readSdlInput(GameHost& host, const SDL_Event& e) {
    engine::Input& in = host.scene().input();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) in.pointerDown = in.pointerHeld = true;
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                in.pointerHeld = false;
                in.pointerUp = true;
            }
            return true;
        case SDL_MOUSEWHEEL:
            in.wheel += static_cast<float>(e.wheel.y);
            return true;
        case SDL_TEXTINPUT:
            in.text += e.text.text;
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            readKey(host, e.key, e.type == SDL_KEYDOWN);
            return true;
        default:
            return false;
    }
}

void finishSdlInput(GameHost& host, SDL_Window* window) {
    engine::Input& in = host.scene().input();
    // The device's text input (a phone's keyboard) is open only while a field wants it.
    if (in.textInputWanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (in.textInputWanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    int mx = 0, my = 0, ww = 1, wh = 1;
    SDL_GetMouseState(&mx, &my);
    SDL_GetWindowSize(window, &ww, &wh);
    const engine::Vec2 out = host.platform().backend().outputSize();
    // Window points become output pixels: x 400 in a window 800 wide with an output 1600 wide
    // gives 800. The floor of 1 prevents a division by zero.
    in.pointerPosition = {mx * out.x / static_cast<float>(std::max(ww, 1)),
                          my * out.y / static_cast<float>(std::max(wh, 1))};
}

}  // namespace app
