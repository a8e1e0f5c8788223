#include "avatar/register_avatar.hpp"

#include "engine/template.hpp"

namespace avatar {

void registerAvatarComponents(engine::ComponentRegistry& registry) { (void)registry; }

}  // namespace avatar
