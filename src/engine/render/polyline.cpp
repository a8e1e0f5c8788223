#include "engine/render/polyline.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinSegment = 1e-4f;
// An arc strays from its circle by at most this much between two of its corners.
constexpr float kArcTolerance = 0.25f;
// However large the circle, half a turn gets no more corners than this.
constexpr int kMaxStepsPerHalfTurn = 32;
// How far an upright band's core leans (see MeshWriter::band).
constexpr float kLean = 1e-3f;

Vec2 leftNormal(Vec2 direction) {
    return {-direction.y, direction.x};
}

Vec2 rotated(Vec2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Writes the triangles; every shape is a solid core out to half the width less half the
// feather, and a rim that fades to nothing at half the width plus half the feather.
class MeshWriter {
  public:
    MeshWriter(PolylineMesh& mesh, float feather) : mesh_(mesh), halfFeather_(0.5f * feather) {}

    // The four corners across the line at p, half width h, along the unit offset n (the
    // left normal, or a mitre scaled past it): left rim, left core, right core, right rim.
    // Returns the first; the others follow it.
    int across(Vec2 p, float h, Vec2 n, float scale = 1.0f) {
        const float inner = std::max(h - halfFeather_, 0.0f) * scale;
        const float outer = (h + halfFeather_) * scale;
        const int first = add(p + n * outer, 0.0f);
        add(p + n * inner, 1.0f);
        add(p - n * inner, 1.0f);
        add(p - n * outer, 0.0f);
        return first;
    }

    // The band between two rows of corners made by across(): left rim, core, right rim.
    void band(int a, int b) {
        for (int k = 0; k < 3; ++k) quad(a + k, a + k + 1, b + k + 1, b + k);
        // SDL's software renderer fills two triangles that make an upright rectangle as a
        // rectangle rounded to whole pixels, half a pixel off from the rims beside it; a
        // core leaning by a thousandth of a pixel stays two triangles.
        Vec2& corner = mesh_.vertices[static_cast<std::size_t>(b + 1)].position;
        const Vec2 along = corner - mesh_.vertices[static_cast<std::size_t>(a + 1)].position;
        if (along.x == 0.0f || along.y == 0.0f) corner += Vec2{kLean, kLean};
    }

    // A round wedge about c of half width h, from the unit direction `from` turning by
    // `angle` radians (counter-clockwise when positive) to `to`. Its first and last corners
    // are exactly the bands' beside it, so the rasteriser sees no crack between them.
    void fan(Vec2 c, float h, Vec2 from, Vec2 to, float angle) {
        const float inner = std::max(h - halfFeather_, 0.0f);
        const float outer = h + halfFeather_;
        const int steps = arcSteps(outer, std::fabs(angle));
        const int centre = add(c, 1.0f);
        int previousInner = 0;
        int previousOuter = 0;
        for (int s = 0; s <= steps; ++s) {
            const Vec2 d =
                s == 0 ? from
                : s == steps
                    ? to
                    : rotated(from, angle * static_cast<float>(s) / static_cast<float>(steps));
            const int in = add(c + d * inner, 1.0f);
            const int out = add(c + d * outer, 0.0f);
            if (s > 0) {
                triangle(centre, previousInner, in);
                quad(previousInner, previousOuter, out, in);
            }
            previousInner = in;
            previousOuter = out;
        }
    }

    // How far past half the width a mitre of that half width may reach; past it, a
    // bend gets a round wedge instead.
    float mitreSlack() const { return kArcTolerance; }

  private:
    static int arcSteps(float radius, float angle) {
        const float step =
            radius > kArcTolerance ? 2.0f * std::acos(1.0f - kArcTolerance / radius) : kPi;
        const int most = static_cast<int>(std::ceil(angle / kPi * kMaxStepsPerHalfTurn));
        return std::clamp(static_cast<int>(std::ceil(angle / step)), 1, std::max(most, 1));
    }

    int add(Vec2 p, float coverage) {
        mesh_.vertices.push_back({p, coverage});
        return static_cast<int>(mesh_.vertices.size()) - 1;
    }
    void triangle(int a, int b, int c) {
        mesh_.indices.push_back(a);
        mesh_.indices.push_back(b);
        mesh_.indices.push_back(c);
    }
    void quad(int a, int b, int c, int d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    PolylineMesh& mesh_;
    float halfFeather_;
};

// The next point at least a hair away from points[from], or points.size().
std::size_t nextKept(std::span<const Vec2> points, std::size_t from) {
    std::size_t next = from + 1;
    while (next < points.size() && distance(points[next], points[from]) < kMinSegment) ++next;
    return next;
}

}  // namespace

void buildPolylineMesh(std::span<const Vec2> points, float startWidth, float endWidth,
                       float feather, LineCap cap, PolylineMesh& mesh) {
    mesh.clear();
    if (points.empty()) return;
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) total += distance(points[i], points[i - 1]);
    if (total < kMinSegment) return;
    const std::size_t n = points.size();
    const std::size_t second = nextKept(points, 0);
    if (second >= n) return;  // every point within a hair of the first
    const auto half = [&](float run) {
        return 0.5f * std::max(lerp(startWidth, endWidth, clamp01(run / total)), 0.0f);
    };

    MeshWriter writer(mesh, std::max(feather, 0.0f));
    const float feathered = 0.5f * std::max(feather, 0.0f);
    Vec2 direction = (points[second] - points[0]).normalized();
    // The round cap behind the start: from the left side back round to the right.
    if (cap == LineCap::Round)
        writer.fan(points[0], half(0.0f), leftNormal(direction), -leftNormal(direction), kPi);
    int row = writer.across(points[0], half(0.0f), leftNormal(direction));
    float run = 0.0f;
    for (std::size_t i = 0, j = second; j < n;) {
        const float length = distance(points[j], points[i]);
        run += length;
        const float h = half(run);
        const std::size_t k = nextKept(points, j);
        const Vec2 inNormal = leftNormal(direction);
        if (k >= n) {
            writer.band(row, writer.across(points[j], h, inNormal));
            break;
        }
        const Vec2 outDirection = (points[k] - points[j]).normalized();
        const Vec2 outNormal = leftNormal(outDirection);
        const float turn = std::atan2(cross(direction, outDirection), dot(direction, outDirection));
        // A gentle bend shares one row of corners between its two bands, set out along the
        // mitre; the mitre stays within the slack of the round bend, and its inner corner
        // short of the far ends of both segments.
        const float halfTurn = 0.5f * std::fabs(turn);
        const float cosHalf = std::cos(halfTurn);
        const float reach = (h + feathered) * std::tan(halfTurn);
        const bool gentle = cosHalf > 0.0f &&
                            (h + feathered) / cosHalf <= h + feathered + writer.mitreSlack() &&
                            reach <= std::min(length, distance(points[k], points[j]));
        if (gentle) {
            const int next =
                writer.across(points[j], h, (inNormal + outNormal).normalized(), 1.0f / cosHalf);
            writer.band(row, next);
            row = next;
        } else {
            writer.band(row, writer.across(points[j], h, inNormal));
            // The wedge on the outer side of the bend; the inner side is covered twice.
            if (turn > 0.0f)
                writer.fan(points[j], h, -inNormal, -outNormal, turn);
            else
                writer.fan(points[j], h, inNormal, outNormal, turn);
            row = writer.across(points[j], h, outNormal);
        }
        direction = outDirection;
        i = j;
        j = k;
    }
    // The round cap past the end, from the right side forward round to the left.
    if (cap == LineCap::Round) {
        const Vec2 normal = leftNormal(direction);
        writer.fan(points.back(), half(total), -normal, normal, kPi);
    }
}

}  // namespace engine
