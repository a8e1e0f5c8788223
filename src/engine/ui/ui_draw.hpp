#pragma once

#include "engine/math.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

struct Sprite;

// One quad of an interface graphic: `sprite` stretched over `local` (a rectangle in the
// element's space), turned and scaled as the element is.
struct UiQuad {
    Rect local;
    Color color = Color::white();
    Color outline = Color::clear();
    float outlineWidth = 0.0f;  // canvas units
};
void drawUiQuad(const UiDrawContext& context, const Sprite& sprite, const UiQuad& quad);

// A plain rectangle in the quad's colour.
void drawUiRect(const UiDrawContext& context, const UiQuad& quad);

// A one-pixel white sprite: tinted, it draws plain turned rectangles.
const Sprite& whitePixelSprite();

}  // namespace engine
