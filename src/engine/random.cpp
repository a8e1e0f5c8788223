#include "engine/random.hpp"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

// value() draws one of 2^24 + 1 evenly spaced steps: every step is exact in a float, and both
// ends are reachable.
constexpr std::uint32_t kUnitSteps = 1u << 24;

std::uint32_t systemSeed() {
    try {
        return std::random_device{}();
    } catch (...) {
        // No entropy source on this device: the clock is good enough to vary play sessions.
        return static_cast<std::uint32_t>(
            std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

}  // namespace

Random::Random(std::uint32_t seed) : bits_(seed) {}

void Random::reseed(std::uint32_t seed) {
    bits_.seed(seed);
}

std::uint32_t Random::below(std::uint32_t bound) {
    // Lemire's multiply-and-reject: unbiased, and nearly always a single draw.
    std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(bits_())} * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = std::uint64_t{static_cast<std::uint32_t>(bits_())} * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(std::int64_t{maxExclusive} - minInclusive);
    return static_cast<int>(std::int64_t{minInclusive} + below(span));
}

float Random::range(float min, float max) {
    const float t = value();
    // The weighted sum cannot overflow for ends of opposite sign, unlike min + (max - min) * t;
    // the clamp keeps rounding from stepping past an end.
    const float v = (1.0f - t) * min + t * max;
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

float Random::value() {
    return static_cast<float>(below(kUnitSteps + 1)) / static_cast<float>(kUnitSteps);
}

Vec2 Random::insideUnitCircle() {
    // Rejection from the square keeps the density even; a random radius would crowd the centre.
    for (;;) {
        const Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

bool Random::chance(float probability01) {
    if (!(probability01 > 0.0f)) return false;  // also NaN
    if (probability01 >= 1.0f) return true;
    return static_cast<float>(below(kUnitSteps)) < probability01 * static_cast<float>(kUnitSteps);
}

Random& defaultRandom() {
    static Random instance(systemSeed());
    return instance;
}

}  // namespace engine
