// Box2D times each step, and each island of it, for a profile the game never reads: a busy
// step read the wall clock hundreds of times, a tenth of its cost. These definitions take
// the place of the library's own timer (an executable's definitions come before a shared
// library's, and a static Box2D then leaves its timer out), so the profile reads zero. (Box2D
// keeps no start time at all elsewhere, as in a browser.)
#include <box2d/b2_timer.h>

#include "engine/physics/physics_internal.hpp"

b2Timer::b2Timer() {
    Reset();
}

void b2Timer::Reset() {
#if defined(_WIN32)
    m_start = 0.0;
#elif defined(__linux__) || defined(__APPLE__)
    m_start_sec = 0;
    m_start_usec = 0;
#endif
}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

namespace engine {

// Referenced from the world, so that a program linking the engine as a static library takes
// this file (and its timer) along.
bool box2dTimerOff() {
    return true;
}

}  // namespace engine
