#pragma once

#include "core/zone_area.hpp"

namespace world {

// The spawn rectangle of a zone (defined beside the game controller, which spawns in it).
using ZoneArea = core::ZoneArea;

}  // namespace world
