#include "engine/scene_file.hpp"

#include <nlohmann/json.hpp>

#include "engine/json_fields.hpp"
#include "engine/layers.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"

namespace engine {

bool loadSceneFile(Scene& scene, const std::filesystem::path& file, std::string& error) {
    const auto text = readTextFile(file);
    if (!text) {
        error = file.string() + ": cannot be read";
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        error = file.string() + ": malformed JSON (" + e.what() + ")";
        return false;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = file.string() + ": expected an object with an \"objects\" array";
        return false;
    }
    for (const auto& name : doc.value("layers", nlohmann::json::array()))
        if (name.is_string()) Layers::index(name.get<std::string>());
    for (const auto& pair : doc.value("noCollide", nlohmann::json::array())) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            continue;
        Layers::setCollision(Layers::index(pair[0].get<std::string>()),
                             Layers::index(pair[1].get<std::string>()), false);
    }
    scene.physics().setGravity(fieldVec2(doc, "gravity", {0.0f, -9.81f}));
    for (const auto& obj : doc["objects"]) {
        if (!scene.build(obj, nullptr, file.string())) {
            scene.clear();
            error = file.string() + ": an object could not be built (see the log)";
            return false;
        }
    }
    return true;
}

}  // namespace engine
