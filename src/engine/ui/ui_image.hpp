#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/graphic.hpp"

namespace engine {

struct Sprite;

// An interface image ("Image" in templates): a sprite, or without one a plain rectangle,
// over the element's rectangle, in a colour.
// A sliced image keeps its sprite's border at a fixed size and stretches only the middle,
// so one rounded frame serves panels and buttons of any size.
class UiImage : public Graphic {
  public:
    // The sprite's border in its own pixels; all zero: not sliced.
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    };
    Border border;
    float borderScale = 1.0f;     // canvas units per border pixel
    bool preserveAspect = false;  // fit the sprite inside the rectangle, centred

    // Fields: those of Graphic; "sprite" (resource path), "border" (a number or
    // [left, bottom, right, top]), "borderScale", "preserveAspect".
    void load(const nlohmann::json& fields, TemplateContext& context) override;

    const std::shared_ptr<const Sprite>& sprite() const {
        if (!deferredPath_.empty()) resolveDeferred();
        return sprite_;
    }
    void setSprite(std::shared_ptr<const Sprite> sprite) {
        deferredPath_.clear();
        sprite_ = std::move(sprite);
    }
    // By resource path; false (logged) when it cannot be loaded, and the sprite stays.
    // Hidden, the image only checks that the file is there and reads it in the background.
    bool setSprite(std::string_view path);

    void draw(const UiDrawContext& context) const override;

  private:
    // An image built hidden (a closed panel) is read in the background and taken when it
    // is first drawn or asked for, so a start reads only what it shows.
    void resolveDeferred() const;
    mutable std::shared_ptr<const Sprite> sprite_;
    mutable std::string deferredPath_;
};

}  // namespace engine
