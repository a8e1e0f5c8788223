/*
 * Samples one curve per coordinate between the points of a chain. smoothLine fills both curves,
 * sets their tangents, then walks the pairs and inserts as many samples as segmentCount allows.
 * SmoothLine does the same with a throwaway smoother.
 */
#include "avatar/line_smoother.hpp"

#include <algorithm>
#include <cmath>

namespace avatar {

using engine::Vec2;

std::vector<Vec2> LineSmoother::SmoothLine(std::span<const Vec2> inputPoints, float segmentSize) {
    std::vector<Vec2> out;
    LineSmoother().smoothLine(inputPoints, segmentSize, out);
    return out;
}

int LineSmoother::segmentCount(Vec2 a, Vec2 b, float segmentSize) {
    const float quotient = engine::distance(a, b) / segmentSize;
    if (!std::isfinite(quotient)) return 0;
    // Capped while still a float, so a huge quotient cannot overflow the int. A distance of 0.5 at
    // spacing 0.15 gives 3.
    return static_cast<int>(
        std::min(std::trunc(quotient), static_cast<float>(kMaxSegmentsPerPair)));
}

void LineSmoother::smoothLine(std::span<const Vec2> inputPoints, float segmentSize,
                              std::vector<Vec2>& out) {
    // Cleared before the input is read, so `inputPoints` must not be a view of `out`.
    out.clear();
    const std::size_t n = inputPoints.size();
    x_.clear();
    y_.clear();
    x_.reserve(n);
    y_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto time = static_cast<float>(i);
        x_.addKey(time, inputPoints[i].x);
        y_.addKey(time, inputPoints[i].y);
    }
    // A second pass, because a tangent needs the keys on both sides.
    for (std::size_t i = 0; i < n; ++i) {
        x_.smoothTangents(i, 0.0f);
        y_.smoothTangents(i, 0.0f);
    }
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(inputPoints[i]);
        if (i + 1 == n) break;
        const int s = segmentCount(inputPoints[i], inputPoints[i + 1], segmentSize);
        if (s < 2) continue;
        // Stops short of s, as the next input point closes the pair: s = 3 adds samples at i + 1/3
        // and i + 2/3.
        for (int j = 1; j < s; ++j) {
            const float t = static_cast<float>(i) + static_cast<float>(j) / static_cast<float>(s);
            out.push_back({x_.evaluate(t), y_.evaluate(t)});
        }
    }
}

}  // namespace avatar
