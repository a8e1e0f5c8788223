#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class Rigidbody2D;
}

namespace app {

// Steers a dynamic body with the on-screen joystick (which adds the keyboard's axes), or
// without one with the keyboard and towards a held pointer.
class DemoSteer final : public engine::Component {
  public:
    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void awake() override;
    void fixedUpdate() override;

    float force = 30.0f;
    float maxSpeed = 4.0f;

  private:
    engine::Vec2 steering() const;
    engine::Rigidbody2D* body_ = nullptr;
};

}  // namespace app
