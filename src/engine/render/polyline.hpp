#pragma once

#include <span>
#include <vector>

#include "engine/math.hpp"

namespace engine {

// Outlines a polyline as a triangle strip: two vertices per kept point (one each side),
// so consecutive segments share their edge and bends never crack. The width goes
// linearly from startWidth to endWidth along the length; points closer than a hair to
// the previous one are dropped. Leaves `strip` empty when there is nothing to draw.
//
// Triangles of the strip: (2k, 2k+1, 2k+2) and (2k+1, 2k+3, 2k+2) for each segment k.
void buildPolylineStrip(std::span<const Vec2> points, float startWidth, float endWidth,
                        std::vector<Vec2>& strip);

}  // namespace engine
