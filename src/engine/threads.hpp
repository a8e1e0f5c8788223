#pragma once

namespace engine {

// Whether this build can start threads. A browser page built without shared memory cannot
// (serving it needs no cross-origin isolation headers then): what runs on a thread
// elsewhere runs there in slices of the main thread's frames, or at once.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace engine
