/*
 * Looks up and creates components by type name, and runs the links put off until a template's tree
 * is complete.
 */
#include "engine/template.hpp"

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/register_physics.hpp"
#include "engine/render/register_render.hpp"
#include "engine/ui/register_ui.hpp"

namespace engine {

GameObject* TemplateContext::find(std::string_view path) const {
    return root_.find(path);
}

void TemplateContext::runLinks() {
    // A link may queue further links; run until none are left.
    for (std::size_t i = 0; i < links_.size(); ++i) {
        // Moved out before the call, because a link that queues another may make the vector
        // reallocate while it runs.
        auto link = std::move(links_[i]);
        link();
    }
    links_.clear();
}

std::unique_ptr<Component> ComponentRegistry::create(const std::string& typeName) const {
    const auto it = factories_.find(typeName);
    // An unknown name gives an empty pointer, which Scene::build turns into a refusal.
    return it == factories_.end() ? nullptr : it->second();
}

void registerEngineComponents(ComponentRegistry& registry) {
    registerPhysicsComponents(registry);
    registerRenderComponents(registry);
    registerUiComponents(registry);
}

}  // namespace engine
