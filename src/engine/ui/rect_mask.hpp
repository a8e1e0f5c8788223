#pragma once

#include "engine/component.hpp"

namespace engine {

// Clips the element's children to its rectangle, for drawing and for the pointer: a
// scroll view's viewport carries one. Clipping goes by the rectangle's bounding box on
// the screen, so a turned mask clips to the box around it.
class RectMask : public Component {};

}  // namespace engine
