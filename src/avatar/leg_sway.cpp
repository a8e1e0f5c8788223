#include "avatar/leg_sway.hpp"

#include <cmath>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene.hpp"

namespace avatar {

void LegSway::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    acceleration = engine::field(fields, "acceleration", acceleration);
    period = engine::field(fields, "period", period);
}

void LegSway::onEnable() {
    body_ = gameObject().get<engine::Rigidbody2D>();
    const engine::GameObject* leg = gameObject().parent();
    squidBody_ = leg ? leg->getInParent<engine::Rigidbody2D>() : nullptr;
    // Out of step by the leg's place among the squid's legs, and a little later down the
    // leg, so the swing runs along it as a wave (the random source is left to the game, so
    // a seeded run plays the same).
    const int place = leg ? leg->siblingIndex() : 0;
    phase_ = static_cast<float>(place) * kPhaseStep -
             static_cast<float>(gameObject().siblingIndex()) * kWaveStep;
}

void LegSway::fixedUpdate() {
    if (!body_ || body_->bodyType() != engine::BodyType::Dynamic || !(period > 0.0f)) return;
    const float t = static_cast<float>(scene().clock().time);
    const float push = acceleration * std::sin(2.0f * engine::kPi * t / period + phase_);
    const engine::Vec2 force{push * body_->mass(), 0.0f};
    body_->addForce(force);
    // The squid moves its own legs: the body takes the push back, so it does not drift.
    if (squidBody_ && squidBody_->bodyType() == engine::BodyType::Dynamic)
        squidBody_->addForce(force * -1.0f);
}

}  // namespace avatar
