#pragma once

#include <cstdint>
#include <random>

#include "engine/math.hpp"

namespace engine {

// The game's random source. Numbers are made from the raw Mersenne Twister bits by our own
// mapping, not by the standard distributions (whose results differ between standard
// libraries), so a seed replays the same sequence on every platform. Not thread-safe.
class Random {
  public:
    explicit Random(std::uint32_t seed);

    void reseed(std::uint32_t seed);

    // minInclusive .. maxExclusive - 1, as game scripts expect; minInclusive if the range is
    // empty.
    int range(int minInclusive, int maxExclusive);
    // Between the ends, both included; the ends may come in either order.
    float range(float min, float max);
    // 0 .. 1, both included.
    float value();
    // Uniform over the unit disc (not denser at the centre).
    Vec2 insideUnitCircle();
    // True with the given probability; never for <= 0, always for >= 1.
    bool chance(float probability01);

  private:
    std::uint32_t below(std::uint32_t bound);  // uniform in [0, bound), bound > 0

    std::mt19937 bits_;
};

// The process-wide source, seeded from the system at first use; the scene reseeds it for
// replayable (headless) runs.
Random& defaultRandom();

}  // namespace engine
