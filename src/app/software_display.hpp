#pragma once

struct SDL_Window;

namespace app {

// True when OpenGL on this window's display could only be drawn by the processor: an X
// server without direct rendering (a virtual frame buffer, a remote display), or Mesa told
// to render in software. Starting such an OpenGL (its shader compiler is loaded and set
// up) takes longer than the rest of the game's start, and SDL's own software renderer
// draws the game's frames as fast.
bool openGlIsSoftware(SDL_Window* window);

}  // namespace app
