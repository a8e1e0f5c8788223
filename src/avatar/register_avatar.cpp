/*
 * Ties each avatar component class to the string key the engine's registry knows it by, so the
 * class can be picked by name.
 */
#include "avatar/register_avatar.hpp"

#include "avatar/body.hpp"
#include "avatar/curved_line_point.hpp"
#include "avatar/curved_line_renderer.hpp"
#include "avatar/leg_sway.hpp"
#include "avatar/leg_tone.hpp"
#include "avatar/meal_bubbles.hpp"
#include "avatar/mouth.hpp"
#include "avatar/short_leg.hpp"
#include "avatar/sprite_swap.hpp"
#include "avatar/squid_in_game.hpp"
#include "avatar/tentacle.hpp"
#include "avatar/tentacle_end.hpp"
#include "engine/template.hpp"

namespace avatar {

// Each key is a plain string that here matches its class name; renaming a class does not change
// its key, so the two have to be kept in step by hand.
void registerAvatarComponents(engine::ComponentRegistry& registry) {
    registry.add<SquidInGame>("SquidInGame");
    registry.add<Tentacle>("Tentacle");
    registry.add<TentacleEnd>("TentacleEnd");
    registry.add<Mouth>("Mouth");
    registry.add<Body>("Body");
    registry.add<ShortLeg>("ShortLeg");
    registry.add<CurvedLineRenderer>("CurvedLineRenderer");
    registry.add<CurvedLinePoint>("CurvedLinePoint");
    registry.add<SpriteSwap>("SpriteSwap");
    registry.add<LegTone>("LegTone");
    registry.add<LegSway>("LegSway");
    registry.add<MealBubbles>("MealBubbles");
}

}  // namespace avatar
