#include "engine/render/polyline.hpp"

namespace engine {

namespace {

constexpr float kMinSegment = 1e-4f;
// A miter is at most this many half widths long; sharper bends get a thinner corner
// instead of a spike reaching far out.
constexpr float kMiterLimit = 2.0f;

Vec2 leftNormal(Vec2 direction) {
    return {-direction.y, direction.x};
}

}  // namespace

void buildPolylineStrip(std::span<const Vec2> points, float startWidth, float endWidth,
                        std::vector<Vec2>& strip) {
    strip.clear();
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) total += distance(points[i], points[i - 1]);
    if (total < kMinSegment) return;

    const std::size_t n = points.size();
    float run = 0.0f;
    std::size_t previous = n;  // index of the last kept point; n: none yet
    for (std::size_t i = 0; i < n; ++i) {
        if (previous != n) {
            const float step = distance(points[i], points[previous]);
            if (step < kMinSegment) continue;
            run += step;
        }
        std::size_t next = i + 1;
        while (next < n && distance(points[next], points[i]) < kMinSegment) ++next;

        const bool hasIn = previous != n;
        const bool hasOut = next < n;
        const Vec2 normalIn =
            hasIn ? leftNormal((points[i] - points[previous]).normalized()) : Vec2{};
        const Vec2 normalOut =
            hasOut ? leftNormal((points[next] - points[i]).normalized()) : Vec2{};

        const float half = 0.5f * lerp(startWidth, endWidth, clamp01(run / total));
        Vec2 offset;
        if (hasIn && hasOut) {
            Vec2 miter = (normalIn + normalOut).normalized();
            if (miter.sqrLength() == 0.0f) miter = normalIn;  // the line turns straight back
            const float cosHalfAngle = std::max(dot(miter, normalOut), 1.0f / kMiterLimit);
            offset = miter * (half / cosHalfAngle);
        } else {
            offset = (hasIn ? normalIn : normalOut) * half;
        }
        strip.push_back(points[i] + offset);
        strip.push_back(points[i] - offset);
        previous = i;
    }
}

}  // namespace engine
