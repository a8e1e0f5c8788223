#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "world/sea_bounds.hpp"
#include "world/sea_view.hpp"

namespace {

using engine::Vec2;
using world::RockBox;

// A basin of the map's shape: water from x -16 to 16 down to a floor at -14, side walls,
// a ridge on the right with a window at the floor into a deeper basin, and the surface.
const std::vector<RockBox> kSea = {
    {{-56, -62}, {-16, 0}},   // west wall
    {{-16, -62}, {16, -14}},  // bed
    {{16, -62}, {18, -14}},   // ridge, low part
    {{16, -11}, {18, 0}},     // ridge above its window
    {{18, -62}, {54, -22}},   // the next basin's bed
    {{-56, 0}, {234, 2}},     // the surface
};

// The share of a view (centre `c`, half extents `h`) that is not water: sky or rock.
float dryShare(Vec2 c, Vec2 h) {
    const float x0 = c.x - h.x, x1 = c.x + h.x, y0 = c.y - h.y, y1 = c.y + h.y;
    float dry = std::max(0.0f, y1 - std::max(y0, 0.0f)) * (x1 - x0);  // sky
    for (const RockBox& b : kSea) {
        if (b.lo.y >= 0) continue;
        const float w = std::min(x1, b.hi.x) - std::max(x0, b.lo.x);
        const float t = std::min(y1, std::min(b.hi.y, 0.0f)) - std::max(y0, b.lo.y);
        if (w > 0 && t > 0) dry += w * t;
    }
    return dry / ((x1 - x0) * (y1 - y0));
}

TEST(SeaView, TheViewStaysMostlyWaterWhereverTheSquidSwims) {
    world::SeaView view;
    const Vec2 phone{3.375f, 6.0f};  // 540 x 960 at the first tiers
    const struct {
        const char* where;
        Vec2 squid;
    } cases[] = {
        {"open water", {0, -7}},
        {"at the surface", {0, -0.6f}},
        {"on the floor", {0, -13.4f}},
        {"at the west wall", {-15.4f, -7}},
        {"in the corner of the surface and the wall", {-15.4f, -0.6f}},
        {"in the corner of the floor and the wall", {-15.4f, -13.4f}},
        {"at the ridge's window", {15.4f, -12.5f}},
        {"in the window", {17, -12.5f}},
    };
    for (const auto& c : cases) {
        const Vec2 centre = view.keepWater(c.squid, phone, kSea);
        EXPECT_LE(dryShare(centre, phone), 0.3f) << c.where;
        // The squid stays in view, clear of the screen's top and bottom eighths.
        EXPECT_LE(std::abs(c.squid.x - centre.x), phone.x) << c.where;
        EXPECT_LE(std::abs(c.squid.y - centre.y), phone.y * 0.75f) << c.where;
    }
    const Vec2 atSea = view.keepWater({0, -7}, phone, kSea);
    EXPECT_EQ(atSea, (Vec2{0, -7})) << "in open water it centres on the squid";
}

}  // namespace
