#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;

// An object template (prefab): a JSON tree of objects and their components, read from
// data/Resources/<path>.json. Its address is its identity, so a pool can key on it.
//
//   { "name": "tuna", "tag": "fish", "layer": "fish", "active": true,
//     "position": [0, 0], "rotation": 0, "scale": [1, 1],
//     "components": [ { "type": "SpriteRenderer", "sprite": "Img/Fish/tuna" } ],
//     "children": [ { "name": "mark", ... } ] }
struct Template {
    std::string path;
    nlohmann::json root;
    std::string name() const { return root.value("name", std::string()); }
};

// Handed to Component::load while a template is built: resolves object paths relative
// to the template's root once every object exists.
class TemplateContext {
  public:
    explicit TemplateContext(GameObject& root) : root_(root) {}
    GameObject& root() const { return root_; }
    // "" is the root itself; "a/b" walks child names from the root.
    GameObject* find(std::string_view path) const;
    // Runs after the whole tree is built, before awake.
    void later(std::function<void()> link) { links_.push_back(std::move(link)); }
    void runLinks();

  private:
    GameObject& root_;
    std::vector<std::function<void()>> links_;
};

// Maps the component type names used in templates to factories.
class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void add(const std::string& typeName) {
        factories_[typeName] = [] {
            auto c = std::make_unique<T>();
            c->setHooks(T::template hooksOf<T>());
            return c;
        };
    }
    void add(const std::string& typeName, Factory factory) {
        factories_[typeName] = std::move(factory);
    }
    bool has(const std::string& typeName) const { return factories_.count(typeName) > 0; }
    // Empty when the type is unknown.
    std::unique_ptr<Component> create(const std::string& typeName) const;

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// Registers the engine's own component types (physics, rendering, ...).
void registerEngineComponents(ComponentRegistry& registry);

}  // namespace engine
