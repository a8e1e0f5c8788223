#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class ComponentRegistry;
class Resources;
class Scene;
}  // namespace engine

namespace app {

// Registers every game component type that scene files and templates may name.
void registerGameComponents(engine::ComponentRegistry& registry);

// The start-up checks of a game scene, run once its file is built and before its first
// frame, so that unreadable content stops the game at once instead of leaving it to run
// without a squid or fish:
//   - the scene holds what the game cannot run without: the game controller, the object
//     pool, a camera, and the zone list with at least one zone;
//   - the balance tables load and follow their rules;
//   - every template that the game loads by name, that the fish table names (Fish/<key>)
//     and that the scene or a template names (a field "template" or "...Template") exists
//     and builds, and those the game takes a part from carry it (the squid its controller,
//     a fish its fish component, a coin or DNA capsule its kind).
// False with one message naming the file and the problem. `sceneDocument` is the scene
// file as read, `sceneFile` its name for messages.
bool checkGameContent(engine::Scene& scene, const std::shared_ptr<engine::Resources>& resources,
                      const nlohmann::json& sceneDocument, const std::string& sceneFile,
                      std::string& error);

}  // namespace app
