#include "adapters/peak_limiter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace adapters {
namespace {

constexpr int kRate = 44100;

// Two interleaved channels of a 440 Hz sine at `level` (1 is full scale).
std::vector<float> sine(float level, double seconds) {
    std::vector<float> sum;
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const float v = level * static_cast<float>(std::sin(2 * M_PI * 440 * i / kRate));
        sum.push_back(v);
        sum.push_back(v);
    }
    return sum;
}

std::vector<std::int16_t> limited(PeakLimiter& limiter, const std::vector<float>& sum) {
    std::vector<std::int16_t> out(sum.size());
    limiter.process(sum, out);
    return out;
}

int peakOf(const std::vector<std::int16_t>& out) {
    int peak = 0;
    for (const std::int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// A sum within range passes as it is; one beyond it is held under the ceiling, at any
// loudness, from its very first frame.
TEST(PeakLimiter, PassesWhatFitsAndHoldsTheRestUnderTheCeiling) {
    PeakLimiter quiet(kRate, 2);
    const std::vector<float> soft = sine(0.5f, 0.1);
    const std::vector<std::int16_t> same = limited(quiet, soft);
    for (std::size_t i = 0; i < soft.size(); ++i)
        ASSERT_EQ(same[i], static_cast<std::int16_t>(std::lround(soft[i] * 32767.0f))) << i;
    EXPECT_FLOAT_EQ(quiet.gain(), 1.0f);

    for (const float level : {1.0f, 1.41f, 3.0f, 16.0f}) {
        SCOPED_TRACE(level);
        PeakLimiter limiter(kRate, 2, 0.98f);
        const std::vector<std::int16_t> out = limited(limiter, sine(level, 0.1));
        EXPECT_LE(peakOf(out), static_cast<int>(0.98f * 32767.0f) + 1);
        EXPECT_GT(peakOf(out), static_cast<int>(0.9f * 32767.0f)) << "loud stays loud";
    }
}

// After the loud moment the gain comes back, so a later quiet sound is not left turned down.
TEST(PeakLimiter, TheGainRecoversAfterTheLoudMoment) {
    PeakLimiter limiter(kRate, 2, 0.98f, 0.25f);
    limited(limiter, sine(2.0f, 0.05));
    EXPECT_LT(limiter.gain(), 0.6f);
    limited(limiter, sine(0.1f, 0.1));
    const float partway = limiter.gain();
    EXPECT_GT(partway, 0.6f);
    EXPECT_LT(partway, 0.99f) << "gradually, not at once";
    limited(limiter, sine(0.1f, 1.5));
    EXPECT_GT(limiter.gain(), 0.99f);
}

}  // namespace
}  // namespace adapters
