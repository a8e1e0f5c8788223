#pragma once

#include <string>
#include <vector>

#include "app/simulation_run.hpp"

namespace app {

// A self-contained SVG of a balance run's pace, for any browser: above, the squid's level
// and the weight it gained over the game minutes; below, the coins and the DNA it held.
// Each panel has a scale on the left for its first series and on the right for its second.
std::string paceChartSvg(const std::vector<PaceSample>& pace, const std::string& title);

}  // namespace app
