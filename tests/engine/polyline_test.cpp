#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/polyline.hpp"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kMitreSlack = 0.26f;

// The most coverage any triangle of the mesh gives the point (0 outside all of them).
float coverageAt(const PolylineMesh& mesh, Vec2 p) {
    float best = 0.0f;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const PolylineVertex& a = mesh.vertices[static_cast<std::size_t>(mesh.indices[t])];
        const PolylineVertex& b = mesh.vertices[static_cast<std::size_t>(mesh.indices[t + 1])];
        const PolylineVertex& c = mesh.vertices[static_cast<std::size_t>(mesh.indices[t + 2])];
        const Vec2 ab = b.position - a.position;
        const Vec2 ac = c.position - a.position;
        const float area = ab.x * ac.y - ab.y * ac.x;
        if (std::fabs(area) < 1e-9f) continue;
        const Vec2 ap = p - a.position;
        const float u = (ap.x * ac.y - ap.y * ac.x) / area;
        const float v = (ab.x * ap.y - ab.y * ap.x) / area;
        const float eps = 1e-5f;
        if (u < -eps || v < -eps || u + v > 1.0f + eps) continue;
        best = std::max(best,
                        a.coverage + u * (b.coverage - a.coverage) + v * (c.coverage - a.coverage));
    }
    return best;
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = ab.sqrLength();
    const float t = len2 > 0.0f ? clamp01(dot(p - a, ab) / len2) : 0.0f;
    return distance(p, a + ab * t);
}

float distanceToLine(Vec2 p, const std::vector<Vec2>& line) {
    float best = distance(p, line.front());
    for (std::size_t i = 1; i < line.size(); ++i)
        best = std::min(best, distanceToSegment(p, line[i - 1], line[i]));
    return best;
}

// `turns` times round a circle of `radius` about the origin, in `perTurn` steps.
std::vector<Vec2> loop(float radius, float turns, int perTurn) {
    std::vector<Vec2> points;
    const int n = static_cast<int>(turns * static_cast<float>(perTurn));
    for (int k = 0; k <= n; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(perTurn);
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

struct StrokeCase {
    std::string name;
    std::vector<Vec2> points;
    float width;
};

class PolylineStroke : public testing::TestWithParam<StrokeCase> {};

// Whatever the bend, the stroke is exactly the points near the centre line: solid within
// half the width (less the soft rim and the arcs' flattening), nothing beyond the rim (but
// for the quarter unit a gentle bend's mitre may reach past it).
// A mitred strip fails both ways at a hairpin: its corners shoot out as spikes and the
// band between them flips over.
TEST_P(PolylineStroke, CoversThePointsNearItsCentreLineAndNothingElse) {
    const StrokeCase& c = GetParam();
    constexpr float kFeather = 1.0f;
    PolylineMesh mesh;
    buildPolylineMesh(c.points, c.width, c.width, kFeather, LineCap::Round, mesh);
    ASSERT_FALSE(mesh.indices.empty());
    const float half = 0.5f * c.width;

    Vec2 low = c.points.front();
    Vec2 high = low;
    for (const Vec2 p : c.points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const float margin = c.width + 2.0f;
    int holes = 0;
    int spikes = 0;
    for (float y = low.y - margin; y <= high.y + margin; y += 0.2f)
        for (float x = low.x - margin; x <= high.x + margin; x += 0.2f) {
            const Vec2 p{x, y};
            const float d = distanceToLine(p, c.points);
            const float covered = coverageAt(mesh, p);
            if (d < half - 0.5f * kFeather - 0.3f && covered < 0.99f) {
                if (++holes < 4) ADD_FAILURE() << "hole at " << x << ", " << y << " (" << d << ")";
            }
            if (d > half + 0.5f * kFeather + kMitreSlack && covered > 0.0f) {
                if (++spikes < 4)
                    ADD_FAILURE() << "spike at " << x << ", " << y << " (" << d
                                  << " from the line)";
            }
        }
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(spikes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, PolylineStroke,
    testing::Values(
        StrokeCase{"Straight", {{0, 0}, {10, 0}}, 4},
        StrokeCase{"RightAngle", {{0, 0}, {10, 0}, {10, 10}}, 4},
        StrokeCase{"ZigZag", {{0, 0}, {3, 3}, {6, 0}, {9, 3}, {12, 0}}, 3},
        // Out and straight back, and out and back at a slant: the sharpest bends there are.
        StrokeCase{"Hairpin", {{0, 0}, {10, 0}, {0, 0.01f}}, 4},
        StrokeCase{"NearHairpin", {{0, 0}, {10, 0}, {0, 1}}, 4},
        StrokeCase{"HairpinOfShortSteps", {{0, 0}, {4, 0}, {4.3f, 0.3f}, {4, 0.6f}, {0, 0.6f}}, 3},
        StrokeCase{"FullLoop", loop(4.0f, 1.1f, 24), 2},
        // A loop smaller than the stroke is wide: it fills in as a disc.
        StrokeCase{"LoopTighterThanTheWidth", loop(1.0f, 1.25f, 16), 3}),
    [](const testing::TestParamInfo<StrokeCase>& p) { return p.param.name; });

TEST(PolylineMesh, WidthGoesFromStartToEndAlongTheLength) {
    PolylineMesh mesh;
    const std::vector<Vec2> points{{0, 0}, {20, 0}, {20, 0}, {80, 0}};  // a repeated point
    buildPolylineMesh(points, 20.0f, 60.0f, 0.0f, LineCap::Round, mesh);
    // Half widths 10, 15 and 30 at x = 0, 20 and 80, so 22.5 half way down the second leg.
    const struct {
        float x;
        float half;
    } cases[] = {{0.0f, 10.0f}, {20.0f, 15.0f}, {50.0f, 22.5f}, {79.0f, 29.75f}};
    for (const auto& c : cases) {
        EXPECT_EQ(coverageAt(mesh, {c.x, c.half - 0.3f}), 1.0f) << c.x;
        EXPECT_EQ(coverageAt(mesh, {c.x, -(c.half - 0.3f)}), 1.0f) << c.x;
        EXPECT_EQ(coverageAt(mesh, {c.x, c.half + 0.3f}), 0.0f) << c.x;
    }
    // The ends are round: past the tip by less than its half width, off to the side by more.
    EXPECT_EQ(coverageAt(mesh, {105.0f, 0.0f}), 1.0f);
    EXPECT_EQ(coverageAt(mesh, {105.0f, 25.0f}), 0.0f);
    EXPECT_EQ(coverageAt(mesh, {-9.0f, 0.0f}), 1.0f);
    EXPECT_EQ(coverageAt(mesh, {-9.0f, 9.0f}), 0.0f);

    buildPolylineMesh(std::vector<Vec2>{{1, 1}, {1, 1}}, 1.0f, 1.0f, 0.0f, LineCap::Round, mesh);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.indices.empty());
}

TEST(PolylineMesh, SquareEndsStopAtTheFirstAndLastPoints) {
    // Wide bands used as filled boxes (the sea floor, the sky) must not grow round ends.
    PolylineMesh mesh;
    buildPolylineMesh(std::vector<Vec2>{{0, 0}, {40, 0}}, 20.0f, 20.0f, 1.0f, LineCap::Butt, mesh);
    const struct {
        Vec2 at;
        float coverage;
    } cases[] = {{{0.5f, 0.0f}, 1.0f},
                 {{39.5f, 9.0f}, 1.0f},
                 {{-0.5f, 0.0f}, 0.0f},
                 {{40.5f, 0.0f}, 0.0f},
                 {{-5.0f, 5.0f}, 0.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(coverageAt(mesh, c.at), c.coverage) << c.at.x << ", " << c.at.y;
}

TEST(PolylineMesh, TheRimFadesOutOverTheFeather) {
    PolylineMesh mesh;
    buildPolylineMesh(std::vector<Vec2>{{0, 0}, {10, 0}}, 4.0f, 4.0f, 2.0f, LineCap::Butt, mesh);
    // The edge is at 2: full coverage up to 1, half at 2, none from 3 on.
    const struct {
        float y;
        float coverage;
    } cases[] = {{0.0f, 1.0f}, {0.9f, 1.0f},  {1.5f, 0.75f},
                 {2.0f, 0.5f}, {2.5f, 0.25f}, {3.1f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(coverageAt(mesh, {5.0f, c.y}), c.coverage, 1e-3f) << c.y;
        EXPECT_NEAR(coverageAt(mesh, {5.0f, -c.y}), c.coverage, 1e-3f) << -c.y;
    }
}

TEST(PolylineMesh, AWarmMeshKeepsItsStorage) {
    PolylineMesh mesh;
    const auto points = loop(4.0f, 1.0f, 24);
    buildPolylineMesh(points, 2.0f, 1.0f, 1.0f, LineCap::Round, mesh);
    const auto* vertices = mesh.vertices.data();
    const auto* indices = mesh.indices.data();
    const std::size_t size = mesh.vertices.size();
    buildPolylineMesh(points, 2.0f, 1.0f, 1.0f, LineCap::Round, mesh);
    EXPECT_EQ(mesh.vertices.size(), size);
    EXPECT_EQ(mesh.vertices.data(), vertices);
    EXPECT_EQ(mesh.indices.data(), indices);
}

}  // namespace
