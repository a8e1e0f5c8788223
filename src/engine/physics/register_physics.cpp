/*
 * Files five component types for rigid bodies, colliders and joints in the caller's registry, each
 * under a string equal to its class name.
 */
#include "engine/physics/register_physics.hpp"

#include "engine/physics/collider2d.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/template.hpp"

namespace engine {

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<Rigidbody2D>("Rigidbody2D");
    registry.add<CircleCollider2D>("CircleCollider2D");
    registry.add<BoxCollider2D>("BoxCollider2D");
    registry.add<HingeJoint2D>("HingeJoint2D");
    registry.add<DistanceJoint2D>("DistanceJoint2D");
}

}  // namespace engine
