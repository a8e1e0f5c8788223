#include "app/game_setup.hpp"

#include "app/demo/demo_chain.hpp"
#include "app/demo/demo_panel.hpp"
#include "app/demo/demo_steer.hpp"
#include "avatar/register_avatar.hpp"
#include "core/game_manager.hpp"
#include "engine/template.hpp"
#include "ui/ui_manager.hpp"
#include "world/register_world.hpp"

namespace app {

void registerGameComponents(engine::ComponentRegistry& registry) {
    registry.add<DemoSteer>("DemoSteer");
    registry.add<DemoChain>("DemoChain");
    registry.add<DemoPanel>("DemoPanel");
    registry.add<core::GameManager>("GameManager");
    registry.add<ui::UIManager>("UIManager");
    world::registerWorldComponents(registry);
    avatar::registerAvatarComponents(registry);
}

}  // namespace app
