#include "app/start_cover.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

namespace {

using nlohmann::json;

// The path the scene's game manager shows its cover at, or empty.
std::string coverPath(const json& objects) {
    for (const json& object : objects) {
        const auto components = object.find("components");
        if (components == object.end() || !components->is_array()) continue;
        for (const json& c : *components)
            if (c.is_object() && c.value("type", "") == "GameManager")
                if (const auto at = c.find("loadingObj"); at != c.end() && at->is_string())
                    return at->get<std::string>();
    }
    return {};
}

const json* namedChild(const json& list, std::string_view name) {
    if (!list.is_array()) return nullptr;
    for (const json& object : list)
        if (object.is_object() && object.value("name", "") == name) return &object;
    return nullptr;
}

// What of an object on the way to the cover lays the cover out.
json layoutOnly(const json& object) {
    json kept = {{"name", object.at("name")}, {"components", json::array()}};
    if (const auto components = object.find("components"); components != object.end())
        for (const json& c : *components)
            if (c.is_object() &&
                (c.value("type", "") == "Canvas" || c.value("type", "") == "RectTransform"))
                kept["components"].push_back(c);
    kept["children"] = json::array();
    return kept;
}

}  // namespace

json startCoverDocument(const json& scene) {
    const auto objects = scene.find("objects");
    if (objects == scene.end()) return nullptr;
    const std::string path = coverPath(*objects);
    if (path.empty()) return nullptr;
    json root;
    json* into = nullptr;  // the children list the next object on the way goes into
    const json* level = &*objects;
    for (std::size_t from = 0; from <= path.size();) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        const json* found = namedChild(*level, std::string_view(path).substr(from, slash - from));
        if (!found) return nullptr;
        const bool cover = slash == path.size();
        // A hidden object on the way hides the cover in the game too.
        if (!cover && found->value("active", true) == false) return nullptr;
        json part = cover ? *found : layoutOnly(*found);
        if (cover) part["active"] = true;
        json& placed = into ? into->emplace_back(std::move(part)) : (root = std::move(part));
        if (cover) break;
        into = &placed["children"];
        const auto children = found->find("children");
        if (children == found->end()) return nullptr;
        level = &*children;
        from = slash + 1;
    }
    return {{"objects", json::array({std::move(root)})}};
}

}  // namespace app
