/*
 * Scales interleaved float frames by one shared gain and writes them as 16-bit samples. The gain
 * carries over between calls, so a stream needs its own limiter, fed in order.
 */
#include "adapters/peak_limiter.hpp"

#include <algorithm>
#include <cmath>

namespace adapters {

PeakLimiter::PeakLimiter(int sampleRate, int channels, float ceiling, float releaseSeconds)
    : channels_(std::max(1, channels)),
      ceiling_(std::clamp(ceiling, 0.01f, 1.0f)),
      recovery_(std::exp(-1.0f / (std::max(1e-3f, releaseSeconds) *
                                  static_cast<float>(std::max(1, sampleRate))))) {}

void PeakLimiter::process(std::span<const float> sum, std::span<std::int16_t> out) {
    const std::size_t samples = std::min(sum.size(), out.size());
    const std::size_t step = static_cast<std::size_t>(channels_);
    for (std::size_t frame = 0; frame < samples; frame += step) {
        const std::size_t end = std::min(samples, frame + step);
        float peak = 0.0f;
        for (std::size_t i = frame; i < end; ++i) peak = std::max(peak, std::abs(sum[i]));
        // Recovery comes first, so the peak test has the last word. A peak of 2.0 at ceiling 0.98
        // sets the gain to 0.49; after releaseSeconds of quiet the gap of 0.51 has shrunk to about
        // 0.19.
        gain_ = 1.0f - (1.0f - gain_) * recovery_;
        if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
        for (std::size_t i = frame; i < end; ++i) {
            const float level = std::clamp(sum[i] * gain_, -1.0f, 1.0f);
            out[i] = static_cast<std::int16_t>(std::lround(level * 32767.0f));
        }
    }
}

}  // namespace adapters
