#pragma once

#include <cstdint>
#include <span>

namespace adapters {

// Brings a sum of voices under full scale without clipping. Effects are made to peak at
// -3 dBFS each, so two starting together (a button and a coin) would pass full scale: the
// limiter turns the gain down at once for a frame that would, and lets it come back over
// a fraction of a second, so the loud moment stays loud and nothing is cut off flat.
class PeakLimiter {
  public:
    // `ceiling` is the highest level let through (1 is full scale); the gain recovers most
    // of the way in `releaseSeconds`.
    PeakLimiter(int sampleRate, int channels, float ceiling = 0.98f, float releaseSeconds = 0.25f);

    // `sum` holds interleaved frames of floats, 1 being full scale; `out` receives them as
    // 16-bit samples, limited. Both have the same number of samples.
    void process(std::span<const float> sum, std::span<std::int16_t> out);

    float gain() const { return gain_; }

  private:
    int channels_;
    float ceiling_;
    float recovery_;  // how much of the gap to 1 stays after one frame
    float gain_ = 1.0f;
};

}  // namespace adapters
