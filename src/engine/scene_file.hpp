#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Scene;

// Reads a scene file and builds its objects into the scene:
//   { "layers": ["fish", "leg"], "noCollide": [["leg", "leg"]], "gravity": [0, -9.81],
//     "objects": [ <object trees, as in templates> ] }
// Returns false with `error` naming the file and the problem; nothing is half-built then.
// `document`, when given, receives the file as read, for checks that follow the build.
bool loadSceneFile(Scene& scene, const std::filesystem::path& file, std::string& error,
                   nlohmann::json* document = nullptr);

}  // namespace engine
