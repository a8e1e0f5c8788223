#pragma once

#include <span>
#include <vector>

#include "engine/curve.hpp"
#include "engine/math.hpp"

namespace avatar {

// Turns the points of a chain into a smooth line. Each coordinate gets its own Hermite
// curve through the points (key i at time i, every tangent the mean of its two
// neighbouring slopes); between each pair of points the curves are sampled at about
// `segmentSize` spacing. Every input point is kept, and a pair closer than twice the
// spacing gets nothing in between. The sea is a plane, so points are 2D.
class LineSmoother {
  public:
    // No pair ever gets more points than this, whatever spacing it is asked for.
    static constexpr int kMaxSegmentsPerPair = 1000;

    // The smoothed copy of `inputPoints`.
    static std::vector<engine::Vec2> SmoothLine(std::span<const engine::Vec2> inputPoints,
                                                float segmentSize);

    // The same into `out` (replacing what it held). The curves and `out` keep their
    // storage, so a line smoothed every frame does not allocate once warm.
    void smoothLine(std::span<const engine::Vec2> inputPoints, float segmentSize,
                    std::vector<engine::Vec2>& out);

    // How many segments the pair is cut into: the distance over `segmentSize`, truncated;
    // 0 when the quotient is not finite. Points are inserted only when this is 2 or more.
    static int segmentCount(engine::Vec2 a, engine::Vec2 b, float segmentSize);

  private:
    engine::AnimationCurve x_;
    engine::AnimationCurve y_;
};

}  // namespace avatar
