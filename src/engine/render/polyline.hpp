#pragma once

#include <span>
#include <vector>

#include "engine/math.hpp"

namespace engine {

// One corner of a polyline's triangles; coverage (0..1) scales the line colour's alpha, so
// the soft rim of the line fades out over the feather.
struct PolylineVertex {
    Vec2 position;
    float coverage = 1.0f;
};

// How a polyline ends: cut square at its first and last points, or rounded past them by
// half its width there.
enum class LineCap { Butt, Round };

// Triangles (three indices each) that cover a polyline.
struct PolylineMesh {
    std::vector<PolylineVertex> vertices;
    std::vector<int> indices;
    void clear() {
        vertices.clear();
        indices.clear();
    }
};

// Covers a polyline with a thick, round stroke: the set of points within half the width of
// the centre line, where the width goes linearly from startWidth to endWidth along the
// length. Each segment is a band of its own and every bend gets a round wedge on its outer
// side (and the ends round caps, if asked), so no corner reaches further out than half the width,
// however sharp the bend, and the stroke stays whole through hairpins and loops. The rim
// fades from full to no coverage over `feather` (the same units as the points) centred on
// the edge: anti-aliasing, when the points are pixels. Arcs are cut finely enough that
// they stray from a circle by at most a quarter of a unit. Points closer than a hair to
// the previous one are dropped; the mesh is left empty when there is nothing to draw. The
// mesh keeps its storage, so a line drawn every frame does not allocate once warm.
void buildPolylineMesh(std::span<const Vec2> points, float startWidth, float endWidth,
                       float feather, LineCap cap, PolylineMesh& mesh);

}  // namespace engine
