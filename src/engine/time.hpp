#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

// The two clocks of a scene. Game time is real time times the time scale and stands
// still at scale 0; real time never stops.
struct Clock {
    static constexpr float kFixedStep = 0.02f;           // 50 Hz of game time
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;  // a stall never bursts catch-up steps

    float timeScale = 1.0f;
    double time = 0.0;       // game seconds since the scene started
    double realTime = 0.0;   // real seconds since the scene started
    double fixedTime = 0.0;  // game time of the last fixed step
    float deltaTime = 0.0f;  // game seconds of this frame (the fixed step inside fixedUpdate)
    float unscaledDeltaTime = 0.0f;
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

// The wall clock for local dates and times (attendance, quit time); tests set "now".
class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint now() const { return fixed_ ? *fixed_ : std::chrono::system_clock::now(); }
    void set(TimePoint t) { fixed_ = t; }
    void advance(std::chrono::seconds s) { fixed_ = now() + s; }
    void useSystem() { fixed_.reset(); }

  private:
    std::optional<TimePoint> fixed_;
};

}  // namespace engine
