#pragma once

#include <span>
#include <vector>

#include "avatar/leg_links.hpp"
#include "world/sea_bounds.hpp"

namespace avatar {

// Legs have no colliders (they reach for fish through each other and past the squid), so
// rock, sand and the surface would not stop them: a leg trailing behind a squid that
// swims off a wall or down from the surface would sweep through the rock or the sky.
// Before each physics step every hanging link of the legs that lies in `rock` (or
// closer to it than `margin`) gets the velocity that takes it out within `step` seconds,
// as a contact would; links moved by code (a tip in flight) and what they carry are left.
void keepLegsInWater(std::span<const LegLink> links, const std::vector<world::RockBox>& rock,
                     float margin, float step);

}  // namespace avatar
