#pragma once

#include <SDL.h>

namespace app {

class GameHost;

// What every SDL platform (the desktop window, a browser page, a phone) reads the same way
// from SDL's events: the primary pointer (a finger is the mouse), the wheel, typed text,
// the steering keys and the back key (Escape, or a phone's back key).
// False for an event it leaves to the platform (window events, quitting, its own keys).
bool readSdlInput(GameHost& host, const SDL_Event& event);
// After the frame's events: the device keyboard opens and closes with the text fields, and
// the pointer's position is read in the output's pixels (a HiDPI screen has more pixels
// than points).
void finishSdlInput(GameHost& host, SDL_Window* window);

}  // namespace app
