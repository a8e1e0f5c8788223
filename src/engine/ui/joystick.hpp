#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

class GameObject;
class Scene;
struct Input;

// The floating on-screen joystick. Its own rectangle is the play area: where a press goes
// down there (and not on interface) the base appears; dragging gives a direction of
// −1 … 1 per axis and length at most 1 (shorter for a partial deflection, full at
// `radius`), and release gives zero. The keyboard joystick of the desktop adds to it.
// Game code reads direction(); the interface feeds it the pointer in the input phase, so
// it is current before any fixed step or update of the frame.
class Joystick : public Component {
  public:
    float radius = 140.0f;          // canvas units of drag for a full deflection
    float idleAlpha = 0.0f;         // above 0: the base rests at idlePosition, faded, when let go
    Vec2 idlePosition{0.5f, 0.2f};  // fractions of the play area

    // Fields: "radius", "idleAlpha", "idlePosition", "base" (path of the base object;
    // default "base"), "knob" (default "base/knob").
    void load(const nlohmann::json& fields, TemplateContext& context) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // The drag plus the keyboard axes, never longer than 1.
    Vec2 direction() const;
    // The drag alone.
    Vec2 dragDirection() const { return drag_; }
    bool isHeld() const { return held_; }

    // The first active joystick of a scene, nullptr when there is none.
    static Joystick* find(const Scene& scene);

    // One frame of pointer, after the interface has taken its presses.
    void process(const Input& input);

  private:
    void release();
    void showBase(Vec2 localPoint, float alpha);

    GameObject* base_ = nullptr;
    GameObject* knob_ = nullptr;
    bool held_ = false;
    Vec2 origin_;  // where the press went down, in the play area's space
    Vec2 drag_;
};

// A vector no longer than 1 (longer ones are scaled down to length 1).
Vec2 clampToUnit(Vec2 v);

}  // namespace engine
