#pragma once

#include <vector>

#include "engine/component.hpp"

namespace engine {
class HingeJoint2D;
class Rigidbody2D;
}  // namespace engine

namespace avatar {

class TentacleEnd;

// The muscle tone of a leg: on every physics step each joint between two units of the chain
// on its object is pulled, by a small torque on both of its bodies, towards the bend it
// would have at rest, so a leg unfolds after a turn instead of staying knotted at its hinge
// limits. The rest bend of an idle leg is a slow wave that travels from the root to the
// tip, so a squid left alone keeps its legs gently alive; it is straight while the leg's tip
// flies to a target, carries something or is brought to the mouth. The first unit's joint
// on the squid's body gets a tone of its own (rootStiffness): the leg leans back out of the
// body without being held there. Everything acts as forces, so the chain stays physical.
//
// The joints near the root carry the rest of the leg, so they are the stiffest: the tone
// goes evenly from `stiffness` at the second unit to `stiffness` x tipStiffness at the tip.
//
// Template fields: stiffness and rootStiffness (torque a radian of bend, N m),
// tipStiffness (a share), limitStiffening, damping (torque a radian a second of relative turn),
// swayDegrees (the wave's bend at the tip; the root's is half of it), swayPeriod
// (seconds), swayUnitsPerWave (units along one wave).
class LegTone : public engine::Component {
  public:
    float stiffness = 0.02f;
    float rootStiffness = 0.0f;
    float tipStiffness = 1.0f;
    // How much stiffer a joint gets as it nears its hinge limit: the tone there is
    // 1 + limitStiffening times its tone when straight, so a leg rarely folds up to a limit.
    float limitStiffening = 0.0f;
    float damping = 0.001f;
    float swayDegrees = 0.0f;
    float swayPeriod = 4.0f;
    float swayUnitsPerWave = 8.0f;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void fixedUpdate() override;

    // Whether the leg sways now: idle, its tip (if it has one) neither flying nor carrying.
    bool isSwaying() const;
    // The bend (degrees) the joint of unit `k` is pulled towards at game time `t`.
    float restAngle(int k, double t) const;
    // Gathers the units now, for a leg built whole: its first step then finds them there.
    void findLinks() { collectLinks(); }

  private:
    struct Link {
        engine::Rigidbody2D* body = nullptr;
        engine::HingeJoint2D* hinge = nullptr;
    };
    void collectLinks();

    // The units in chain order, gathered again when the chain grows.
    std::vector<Link> links;
    std::size_t linkedChildren = 0;
    const TentacleEnd* tip = nullptr;
    bool swaying = false;
};

}  // namespace avatar
