#pragma once

#include "engine/component.hpp"

namespace engine {
class Rigidbody2D;
}

namespace avatar {

// A gentle sway for a hanging leg: a sideways push on each of its units that swings back
// and forth, a little later down the leg, so a leg at rest drifts as one in water does rather than
// hanging straight down like a string. One force a physics step; nothing while code moves the unit
// (a tip in flight). Neighbouring legs start their swings apart, so legs do not sway in step.
//
// Template fields: acceleration (m/s², the push for each kilogram of the unit), period
// (seconds of one swing out and back).
class LegSway : public engine::Component {
  public:
    float acceleration = 2.0f;
    float period = 3.0f;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void onEnable() override;
    void fixedUpdate() override;

  private:
    static constexpr float kPhaseStep = 2.4f;  // radians between neighbouring legs
    static constexpr float kWaveStep = 0.45f;  // radians between neighbouring units

    engine::Rigidbody2D* body_ = nullptr;
    engine::Rigidbody2D* squidBody_ = nullptr;  // what the leg hangs from
    float phase_ = 0.0f;
};

}  // namespace avatar
