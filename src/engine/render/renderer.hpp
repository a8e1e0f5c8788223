#pragma once

#include <optional>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/render/camera.hpp"

namespace engine {

class RenderBackend;

// Scratch space handed to renderers while a frame is drawn, reused from frame to frame.
struct RenderScratch {
    std::vector<Vec2> points;
};

// Something the scene draws: lower sorting orders first, ties in tree order.
class Renderer : public Component {
  public:
    int sortingOrder = 0;

    void load(const nlohmann::json& fields, TemplateContext& context) override;

    // Where it would draw, in world units; nullopt when it has nothing to draw.
    virtual std::optional<WorldBounds> worldBounds() const = 0;
    virtual void draw(const CameraView& view, RenderBackend& backend,
                      RenderScratch& scratch) const = 0;
};

}  // namespace engine
