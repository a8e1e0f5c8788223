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
// Bends gentler than this (radians) leave no gap worth a wedge.
constexpr float kMinTurn = 1e-4f;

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

    // The band of one segment from a to b, half widths ha and hb, with a's left normal n.
    void band(Vec2 a, Vec2 b, float ha, float hb, Vec2 n) {
        const int first = static_cast<int>(mesh_.vertices.size());
        for (const auto& [p, h] : {std::pair{a, ha}, std::pair{b, hb}}) {
            const float inner = std::max(h - halfFeather_, 0.0f);
            const float outer = h + halfFeather_;
            add(p + n * outer, 0.0f);
            add(p + n * inner, 1.0f);
            add(p - n * inner, 1.0f);
            add(p - n * outer, 0.0f);
        }
        // Columns 0..3 across a, 4..7 across b: left rim, core, right rim. The core is
        // four triangles round its middle: two triangles that make an upright rectangle
        // would be filled by SDL's software renderer as a rectangle rounded to whole
        // pixels, half a pixel off from the rims beside it.
        quad(first, first + 1, first + 5, first + 4);
        quad(first + 2, first + 3, first + 7, first + 6);
        const int middle = add((a + b) * 0.5f, 1.0f);
        triangle(first + 1, first + 2, middle);
        triangle(first + 2, first + 6, middle);
        triangle(first + 6, first + 5, middle);
        triangle(first + 5, first + 1, middle);
    }

    // A round wedge about c of half width h, from the unit direction `from` turning by
    // `angle` radians (counter-clockwise when positive).
    void fan(Vec2 c, float h, Vec2 from, float angle) {
        const float inner = std::max(h - halfFeather_, 0.0f);
        const float outer = h + halfFeather_;
        const int steps = arcSteps(outer, std::fabs(angle));
        const int centre = add(c, 1.0f);
        int previousInner = 0;
        int previousOuter = 0;
        for (int s = 0; s <= steps; ++s) {
            const Vec2 d = rotated(from, angle * static_cast<float>(s) / static_cast<float>(steps));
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

}  // namespace

void buildPolylineMesh(std::span<const Vec2> points, float startWidth, float endWidth,
                       float feather, PolylineMesh& mesh) {
    mesh.clear();
    if (points.empty()) return;
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) total += distance(points[i], points[i - 1]);
    if (total < kMinSegment) return;
    const auto half = [&](float run) {
        return 0.5f * std::max(lerp(startWidth, endWidth, clamp01(run / total)), 0.0f);
    };

    MeshWriter writer(mesh, std::max(feather, 0.0f));
    float run = 0.0f;
    Vec2 previous = points[0];
    Vec2 previousDirection;
    bool first = true;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec2 step = points[i] - previous;
        const float length = step.length();
        if (length < kMinSegment) continue;
        const Vec2 direction = step / length;
        const Vec2 normal = leftNormal(direction);
        const float h = half(run);
        if (first) {
            // The round cap behind the start: from the left side back round to the right.
            writer.fan(previous, h, normal, kPi);
        } else {
            // The wedge on the outer side of the bend; the inner side is covered twice.
            const float turn =
                std::atan2(cross(previousDirection, direction), dot(previousDirection, direction));
            const Vec2 inNormal = leftNormal(previousDirection);
            if (turn > kMinTurn)
                writer.fan(previous, h, -inNormal, turn);
            else if (turn < -kMinTurn)
                writer.fan(previous, h, inNormal, turn);
        }
        writer.band(previous, points[i], h, half(run + length), normal);
        run += length;
        previous = points[i];
        previousDirection = direction;
        first = false;
    }
    if (first) {  // every point within a hair of the first
        mesh.clear();
        return;
    }
    // The round cap past the end, from the right side forward round to the left.
    writer.fan(previous, half(total), -leftNormal(previousDirection), kPi);
}

}  // namespace engine
