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

// The two halves of loadSceneFile, for a start that looks into the file before building
// it: reading (false with `error` when it cannot be read or is no scene) and building a
// document that was read.
bool readSceneFile(const std::filesystem::path& file, nlohmann::json& document, std::string& error);
bool buildSceneDocument(Scene& scene, const nlohmann::json& document, const std::string& fileName,
                        std::string& error);

}  // namespace engine
