#include "app/game_setup.hpp"

#include "app/demo/demo_chain.hpp"
#include "app/demo/demo_steer.hpp"
#include "engine/template.hpp"

namespace app {

void registerGameComponents(engine::ComponentRegistry& registry) {
    registry.add<DemoSteer>("DemoSteer");
    registry.add<DemoChain>("DemoChain");
}

}  // namespace app
