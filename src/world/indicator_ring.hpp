#pragma once

#include <span>

namespace world {

// Moves angles on a circle (degrees) apart until neighbours are at least `minGap` apart,
// each as little as it can: a crowd of arrows pointing the same way becomes a fan centred
// on where they point, and lone arrows stay where they are. The order round the circle is
// kept. When the circle is too small for all of them at `minGap`, they share it evenly.
void spreadOnRing(std::span<float> degrees, float minGap);

}  // namespace world
