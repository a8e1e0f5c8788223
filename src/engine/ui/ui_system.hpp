#pragma once

#include <optional>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ref.hpp"
#include "engine/ui/safe_area.hpp"

namespace engine {

class Canvas;
class GameObject;
class InputField;
class Joystick;
class Scene;
class ScrollRect;
class Selectable;

// The interface's share of a scene's frame: in the input phase it lays out the canvases,
// finds what the pointer hits, hands presses, drags, wheel steps and typed text to the
// controls, marks presses the interface took (Input::pointerCapturedByUi) and then feeds
// the joysticks. One per scene, on the scene root, made by the first canvas that wakes.
//
// A press goes to the top-most raycast target under the pointer, of the front-most canvas
// (see Graphic): its nearest control takes the press and its nearest scroll view the
// drag. A target with no control around it (a modal layer's dimmed background) takes the
// press and does nothing with it, so nothing below it is touched. A press that moves more
// than a few pixels over a scroll view scrolls it and is no longer a click.
class UiSystem final : public Component {
  public:
    static constexpr float kDragThreshold = 24.0f;  // canvas units

    static UiSystem& of(Scene& scene);
    // The scene's system, if a canvas ever made one.
    static const UiSystem* find(const Scene& scene);

    // Live canvases and joysticks enrol while they are enabled, so a frame never has to
    // search the scene tree for them.
    void enrol(Canvas& canvas);
    void leave(Canvas& canvas);
    void enrol(Joystick& joystick);
    void leave(Joystick& joystick);
    // The live canvases from back to front.
    const std::vector<Canvas*>& canvases() const;
    const std::vector<Joystick*>& joysticks() const { return joysticks_; }

    void awake() override;
    void onDestroy() override;

    // The pointer handling of one frame (the scene's input phase).
    void processInput();

    struct Hit {
        GameObject* target = nullptr;  // the graphic's object
        Canvas* canvas = nullptr;
        Vec2 canvasPoint;
    };
    // The top-most raycast target at a screen point; nullopt over the bare world.
    std::optional<Hit> hitTest(Vec2 screenPoint) const;
    // The control a press at a screen point goes to (nullptr: none, the point is covered
    // by a target without one, or lies over the bare world).
    Selectable* controlAt(Vec2 screenPoint) const;

    // The device's safe area; unset (desktop) it is the whole screen.
    void setSafeArea(std::optional<ScreenArea> area) { safeArea_ = area; }
    ScreenArea safeArea(Vec2 screenPixels) const;

    InputField* focused() const { return focus_.get(); }
    void setFocus(InputField* field);

    Selectable* pressed() const { return press_.get(); }
    ScrollRect* dragged() const { return dragging_ ? drag_.get() : nullptr; }

  private:
    void beginPress(Vec2 point);
    void movePress(Vec2 point);
    void endPress(Vec2 point);
    void forgetPress();

    Ref<Selectable> press_;
    Ref<ScrollRect> drag_;
    Ref<InputField> focus_;
    Ref<Canvas> pressCanvas_;
    bool captured_ = false;
    bool dragging_ = false;
    Vec2 pressPoint_;
    Vec2 lastPoint_;
    std::optional<ScreenArea> safeArea_;
    mutable std::vector<Canvas*> canvases_;
    std::vector<Joystick*> joysticks_;
};

}  // namespace engine
