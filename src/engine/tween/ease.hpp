#pragma once

#include <cstdint>

namespace engine {

// How a tween's progress maps to the share of the way from its start to its end.
enum class Ease : std::uint8_t {
    Linear,
    QuadOut,    // fast start, gentle stop: the default
    SineInOut,  // gentle at both ends, for bobbing back and forth
    BackOut,    // runs past the end and settles back, for panels popping open
};

inline constexpr Ease kDefaultEase = Ease::QuadOut;
inline constexpr float kBackOutOvershoot = 1.70158f;

// The eased share at progress t of 0..1 (clamped): exactly 0 at 0 and 1 at 1; in between it
// may leave 0..1 (BackOut overshoots).
float easeProgress(Ease ease, float t);

}  // namespace engine
