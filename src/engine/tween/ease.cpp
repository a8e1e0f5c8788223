#include "engine/tween/ease.hpp"

#include <cmath>

#include "engine/math.hpp"

namespace engine {

float easeProgress(Ease ease, float t) {
    // The ends are exact so a finished tween lands on its value, whatever the rounding.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadOut:
            return t * (2.0f - t);
        case Ease::SineInOut:
            return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::BackOut: {
            const float u = t - 1.0f;
            return u * u * ((kBackOutOvershoot + 1.0f) * u + kBackOutOvershoot) + 1.0f;
        }
    }
    return t;
}

}  // namespace engine
