/*
 * Drives the joints of a leg's chain as damped springs, once per physics step. fixedUpdate gathers
 * the units when it has to, decides once whether the leg sways, then gives each joint a tone,
 * measures its bend against restAngle and turns the unit and the body it hangs from in opposite
 * directions. restAngle reads the sway flag stored by the latest step, so between steps it answers
 * for that state.
 */
#include "avatar/leg_tone.hpp"

#include <cmath>

#include "avatar/tentacle.hpp"
#include "avatar/tentacle_end.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/math.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene.hpp"

namespace avatar {

void LegTone::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    stiffness = engine::field(fields, "stiffness", stiffness);
    rootStiffness = engine::field(fields, "rootStiffness", rootStiffness);
    tipStiffness = engine::field(fields, "tipStiffness", tipStiffness);
    limitStiffening = engine::field(fields, "limitStiffening", limitStiffening);
    damping = engine::field(fields, "damping", damping);
    swayDegrees = engine::field(fields, "swayDegrees", swayDegrees);
    swayPeriod = engine::field(fields, "swayPeriod", swayPeriod);
    swayUnitsPerWave = engine::field(fields, "swayUnitsPerWave", swayUnitsPerWave);
}

// Children lacking a body or a hinge are passed over, so the index k used elsewhere counts links,
// not children. linkedChildren keeps the raw child count, because that is what fixedUpdate
// compares.
void LegTone::collectLinks() {
    links.clear();
    links.reserve(gameObject().childCount());  // in one go, for a leg just built
    for (const auto& child : gameObject().children()) {
        auto* body = child->get<engine::Rigidbody2D>();
        auto* hinge = child->get<engine::HingeJoint2D>();
        if (body && hinge) links.push_back({body, hinge});
    }
    linkedChildren = gameObject().childCount();
    const auto* tentacle = gameObject().get<Tentacle>();
    tip = tentacle ? tentacle->getTentacleEnd() : nullptr;
}

bool LegTone::isSwaying() const {
    return !tip || (tip->isCatchable() && !tip->getIsMoveToMouth());
}

float LegTone::restAngle(int k, double t) const {
    if (!swaying || swayDegrees == 0.0f || swayPeriod <= 0.0f || swayUnitsPerWave <= 0.0f)
        return 0.0f;
    // Counting at least 2 links keeps n from being 0 for a chain of one. With 5 links n is 4, so
    // link 0 swings by half of swayDegrees, link 2 by three quarters and link 4 by all of it.
    const float n = static_cast<float>(std::max<std::size_t>(links.size(), 2) - 1);
    const float along = static_cast<float>(k) / n;
    // Legs side by side sway out of step.
    const double phase =
        2.0 * engine::kPi * (t / swayPeriod - static_cast<double>(k) / swayUnitsPerWave) +
        2.1 * static_cast<double>(gameObject().siblingIndex());
    return swayDegrees * (0.5f + 0.5f * along) * static_cast<float>(std::sin(phase));
}

void LegTone::fixedUpdate() {
    if (linkedChildren != gameObject().childCount() || links.empty()) collectLinks();
    swaying = isSwaying();
    const double t = scene().clock().fixedTime;
    for (std::size_t k = 0; k < links.size(); ++k) {
        const Link& link = links[k];
        if (link.body->isKinematic() || !link.hinge->isJointed()) continue;
        float tone = rootStiffness;
        // With 5 links, links 1 to 4 get 0, 1/3, 2/3 and 1 for `along`. A chain of two goes
        // straight to the tip's share, which avoids a division by zero.
        if (k > 0) {
            const float along =
                links.size() > 2 ? static_cast<float>(k - 1) / static_cast<float>(links.size() - 2)
                                 : 1.0f;
            tone = stiffness * engine::lerp(1.0f, tipStiffness, along);
        }
        // The root is never damped, so without tone it has nothing to apply; a later unit may
        // still need its damping.
        if (tone <= 0.0f && (k == 0 || damping <= 0.0f)) continue;
        engine::Rigidbody2D* parent = link.hinge->connectedBody();
        // The root may have turned round the body any number of times: the nearest way back.
        const float bend =
            std::remainder(restAngle(static_cast<int>(k), t) - link.hinge->jointAngle(), 360.0f) *
            engine::kDegToRad;
        // The larger limit serves both directions: with limits of -60 and 30 degrees and
        // limitStiffening 2, a joint at 30 has `near` 0.5, and its tone is multiplied by 1.5.
        if (k > 0 && limitStiffening > 0.0f && link.hinge->useLimits()) {
            const float limit =
                std::max(std::fabs(link.hinge->lowerAngle()), std::fabs(link.hinge->upperAngle()));
            const float near = limit > 0.0f ? link.hinge->jointAngle() / limit : 0.0f;
            tone *= 1.0f + limitStiffening * std::min(near * near, 1.0f);
        }
        const float relativeTurn =
            (link.body->angularVelocity() - (parent ? parent->angularVelocity() : 0.0f)) *
            engine::kDegToRad;
        const float torque = tone * bend - (k == 0 ? 0.0f : damping) * relativeTurn;
        link.body->addTorque(torque);
        // The opposite torque keeps the pull internal to the pair, so it adds no net turn to the
        // two bodies together.
        if (parent && !parent->isKinematic()) parent->addTorque(-torque);
    }
}

}  // namespace avatar
