#pragma once

namespace app {

// SIGTERM (a system shutting the game down, `kill`) and SIGINT (Ctrl-C) ask the game to
// quit as the player would: the frame loop sees the request, the game saves, and the
// program exits 0. The handler only raises a flag, which is all a signal handler may do.
// A signal that the game was started with ignored stays ignored.
void catchStopSignals();

// A stop signal has arrived since the program started.
bool stopSignalled();

}  // namespace app
