#include "engine/render/camera.hpp"

#include <algorithm>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/scene.hpp"

namespace engine {

namespace {

// Walks the tree in order without allocating: game code asks for the main camera often.
Camera* findMainCamera(const GameObject& obj, Camera*& firstActive) {
    if (!obj.activeSelf()) return nullptr;
    for (const auto& c : obj.components()) {
        if (!c->enabled()) continue;
        if (auto* cam = dynamic_cast<Camera*>(c.get())) {
            if (obj.compareTag("MainCamera")) return cam;
            if (!firstActive) firstActive = cam;
        }
    }
    for (const auto& child : obj.children())
        if (Camera* cam = findMainCamera(*child, firstActive)) return cam;
    return nullptr;
}

}  // namespace

void Camera::load(const nlohmann::json& fields, TemplateContext& context) {
    Component::load(fields, context);
    orthographicSize = field(fields, "orthographicSize", orthographicSize);
    backgroundColor = fieldColor(fields, "backgroundColor", backgroundColor);
}

Camera* Camera::main(Scene& scene) {
    Camera* firstActive = nullptr;
    Camera* tagged = findMainCamera(scene.sceneRoot(), firstActive);
    return tagged ? tagged : firstActive;
}

Vec2 Camera::position() const {
    return gameObject().position();
}

CameraView Camera::view() const {
    return view(scene().screenSize());
}

CameraView Camera::view(Vec2 pixels) const {
    // Degenerate sizes would divide by zero; a tiny camera or screen still converts.
    constexpr float kTiny = 1e-6f;
    return {position(),
            std::max(orthographicSize, kTiny),
            {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)}};
}

}  // namespace engine
