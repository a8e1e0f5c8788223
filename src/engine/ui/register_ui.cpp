/*
 * Binds each interface component type to the string name that templates use for it, with one add
 * call per type on the registry the caller passes in. The strings are part of what templates
 * contain, so changing one breaks the templates that use it.
 */
#include "engine/ui/register_ui.hpp"

#include "engine/template.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/safe_area.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_image.hpp"

namespace engine {

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Canvas>("Canvas");
    registry.add<RectTransform>("RectTransform");
    // The template name differs from the type name here; the other entries use the same word for
    // both.
    registry.add<UiImage>("Image");
    registry.add<Text>("Text");
    registry.add<Button>("Button");
    registry.add<Toggle>("Toggle");
    registry.add<Slider>("Slider");
    registry.add<InputField>("InputField");
    registry.add<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.add<ScrollRect>("ScrollRect");
    registry.add<RectMask>("RectMask");
    registry.add<SafeArea>("SafeArea");
    registry.add<Joystick>("Joystick");
}

}  // namespace engine
