/*
 * Turns a JSON scene file into scene content in two steps: reading parses the text and checks its
 * basic shape, building applies layers, collision pairs and gravity and then creates the objects.
 * The settings are applied first, so they are in force while objects are built. Either step
 * reports failure by returning false with a text in error.
 */
#include "engine/scene_file.hpp"

#include <nlohmann/json.hpp>

#include "engine/content_json.hpp"
#include "engine/json_fields.hpp"
#include "engine/layers.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"

namespace engine {

bool readSceneFile(const std::filesystem::path& file, nlohmann::json& document,
                   std::string& error) {
    const auto text = readTextFile(file);
    if (!text) {
        error = file.string() + ": cannot be read";
        return false;
    }
    auto parsed = parseContentJson(*text, file.string(), error);
    if (!parsed) return false;
    // The order of the tests matters: indexing a non-const JSON object with a missing key would
    // insert a null.
    if (!parsed->is_object() || !parsed->contains("objects") || !(*parsed)["objects"].is_array()) {
        error = file.string() + ": expected an object with an \"objects\" array";
        return false;
    }
    document = std::move(*parsed);
    return true;
}

bool buildSceneDocument(Scene& scene, const nlohmann::json& doc, const std::string& fileName,
                        std::string& error) {
    // The returned index is dropped; the call is made for its effect on Layers, before pairs and
    // objects use the names.
    for (const auto& name : doc.value("layers", nlohmann::json::array()))
        if (name.is_string()) Layers::index(name.get<std::string>());
    for (const auto& pair : doc.value("noCollide", nlohmann::json::array())) {
        // A malformed pair is skipped without failing the load.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            continue;
        Layers::setCollision(Layers::index(pair[0].get<std::string>()),
                             Layers::index(pair[1].get<std::string>()), false);
    }
    {
        // Must exist before the field is read, since it is what reports an unreadable value.
        FieldProblems unreadable;
        const Vec2 gravity = fieldVec2(doc, "gravity", {0.0f, -9.81f});
        if (!unreadable.empty()) {
            error = fileName + ": " + unreadable.first();
            return false;
        }
        scene.physics().setGravity(gravity);
    }
    for (const auto& obj : doc.at("objects")) {
        if (!scene.build(obj, nullptr, fileName, &error)) {
            scene.clear();
            return false;
        }
    }
    return true;
}

bool loadSceneFile(Scene& scene, const std::filesystem::path& file, std::string& error,
                   nlohmann::json* document) {
    nlohmann::json doc;
    if (!readSceneFile(file, doc, error) || !buildSceneDocument(scene, doc, file.string(), error))
        return false;
    if (document) *document = std::move(doc);
    return true;
}

}  // namespace engine
