#pragma once

#include <memory>
#include <string_view>

#include "engine/render/renderer.hpp"

namespace engine {

struct Sprite;

// Draws a sprite at its object's world position, rotation and scale (a negative scale
// mirrors it), tinted by `color`, optionally outlined around its silhouette.
class SpriteRenderer : public Renderer {
  public:
    // Material property names that game code uses for the colours.
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kOutlineColor = "_OutlineColor";

    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    Color outlineColor = Color::clear();  // alpha 0: no outline
    float outlineWidth = 2.0f;            // in the sprite's own pixels

    // Template fields: sprite (resource path), color, flipX, flipY, sortingOrder,
    // outlineColor, outlineWidth.
    void load(const nlohmann::json& fields, TemplateContext& context) override;

    const std::shared_ptr<const Sprite>& sprite() const {
        if (!deferredPath_.empty()) resolveDeferred();
        return sprite_;
    }
    void setSprite(std::shared_ptr<const Sprite> sprite) {
        deferredPath_.clear();
        sprite_ = std::move(sprite);
    }
    void onEnable() override;

    // Colours by material property name; an unknown name is refused (false, logged) and
    // reads as clear.
    bool setColor(std::string_view property, Color value);
    Color getColor(std::string_view property) const;

    std::optional<WorldBounds> worldBounds() const override;
    void draw(const CameraView& view, RenderBackend& backend,
              RenderScratch& scratch) const override;

  private:
    // A sprite of an object built hidden is read in the background and taken when the
    // object shows (or someone asks for it), so a start rasterises what is shown first.
    void resolveDeferred() const;
    mutable std::shared_ptr<const Sprite> sprite_;
    mutable std::string deferredPath_;
};

}  // namespace engine
