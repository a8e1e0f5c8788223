/*
 * Adds the pet and turtle classes to the component registry, each under its own class name as key.
 */
#include "companions/register_companions.hpp"

#include "companions/pet_in_game.hpp"
#include "companions/turtle_in_game.hpp"
#include "engine/template.hpp"

namespace companions {

void registerCompanionComponents(engine::ComponentRegistry& registry) {
    registry.add<PetInGame>("PetInGame");
    registry.add<TurtleInGame>("TurtleInGame");
}

}  // namespace companions
