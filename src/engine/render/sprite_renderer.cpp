/*
 * Places a sprite in the world and hands it to the render backend as a centre, size, angle and
 * flips. When an object is inactive at load time its sprite is just preloaded, and the path waits
 * in deferredPath_ until the object is enabled or something needs the sprite. Bounds and drawing
 * both start from the object's local-to-world transform but work out flips and outline separately,
 * so a change to either rule concerns both.
 */
#include "engine/render/sprite_renderer.hpp"

#include <algorithm>
#include <string>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene.hpp"

namespace engine {

namespace {

// The z part of the 3D cross product: negative when b lies clockwise from a.
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The sprite's rectangle in its object's space: the pivot at the origin, mirrored about
// it by flipX / flipY.
struct LocalRect {
    Vec2 min;
    Vec2 max;
};

// A 200 x 100 sprite at 100 pixels per unit measures 2 x 1. With pivot x 0.25 it spans -0.5..1.5,
// and with flipX the pivot counts as 0.75, so it spans -1.5..0.5.
LocalRect localRect(const Sprite& s, bool flipX, bool flipY) {
    const Vec2 size = s.size();
    const float px = flipX ? 1.0f - s.pivot.x : s.pivot.x;
    const float py = flipY ? 1.0f - s.pivot.y : s.pivot.y;
    return {{-px * size.x, -py * size.y}, {(1.0f - px) * size.x, (1.0f - py) * size.y}};
}

// The colour field behind a material property name (const or not), nullptr if none.
template <class Self>
auto colorSlot(Self& self, std::string_view property) -> decltype(&self.color) {
    if (property == SpriteRenderer::kColor) return &self.color;
    if (property == SpriteRenderer::kOutlineColor) return &self.outlineColor;
    return nullptr;
}

}  // namespace

void SpriteRenderer::load(const nlohmann::json& fields, TemplateContext& context) {
    Renderer::load(fields, context);
    const std::string path = field(fields, "sprite", std::string());
    if (!path.empty() && !gameObject().activeInHierarchy()) {
        deferredPath_ = path;
        scene().resources().preload({path});
    } else if (!path.empty()) {
        sprite_ = scene().resources().sprite(path);
    }
    color = fieldColor(fields, "color", color);
    flipX = field(fields, "flipX", flipX);
    flipY = field(fields, "flipY", flipY);
    outlineColor = fieldColor(fields, "outlineColor", outlineColor);
    outlineWidth = field(fields, "outlineWidth", outlineWidth);
}

void SpriteRenderer::onEnable() {
    Renderer::onEnable();
    if (!deferredPath_.empty()) resolveDeferred();
}

// Const because drawing and bounds are const and may be the first to need the sprite; the two
// fields are mutable for this. The path is cleared even when the result is null, so a failed load
// is not asked for again each frame.
void SpriteRenderer::resolveDeferred() const {
    sprite_ = scene().resources().sprite(deferredPath_);
    deferredPath_.clear();
}

bool SpriteRenderer::setColor(std::string_view property, Color value) {
    Color* slot = colorSlot(*this, property);
    if (!slot) {
        log().warn("SpriteRenderer on \"{}\": no colour property \"{}\"", gameObject().name(),
                   property);
        return false;
    }
    *slot = value;
    return true;
}

Color SpriteRenderer::getColor(std::string_view property) const {
    if (const Color* slot = colorSlot(*this, property)) return *slot;
    log().warn("SpriteRenderer on \"{}\": no colour property \"{}\"", gameObject().name(),
               property);
    return Color::clear();
}

std::optional<WorldBounds> SpriteRenderer::worldBounds() const {
    if (!deferredPath_.empty()) resolveDeferred();
    // Nothing to show when both the tint and the outline are fully transparent.
    if (!sprite_ || (color.a <= 0.0f && outlineColor.a <= 0.0f)) return std::nullopt;
    const Affine2 toWorld = gameObject().localToWorld();
    const LocalRect r = localRect(*sprite_, flipX, flipY);
    // The box starts as one transformed corner and grows by the other three. A rotation can make
    // any corner the outermost, so min and max alone would not do.
    WorldBounds b{toWorld.apply(r.min), toWorld.apply(r.min)};
    for (const Vec2 corner : {Vec2{r.max.x, r.min.y}, r.max, Vec2{r.min.x, r.max.y}}) {
        const Vec2 p = toWorld.apply(corner);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    if (outlineColor.a > 0.0f) {
        // The larger axis scale keeps the margin from falling short under uneven scaling. An
        // outline of 2 at 100 pixels per unit and scale 3 adds 0.06 world units on each side.
        const float scale =
            std::max(toWorld.applyVector({1, 0}).length(), toWorld.applyVector({0, 1}).length());
        const float margin = outlineWidth / sprite_->pixelsPerUnit * scale;
        b.min -= Vec2{margin, margin};
        b.max += Vec2{margin, margin};
    }
    return b;
}

void SpriteRenderer::draw(const CameraView& view, RenderBackend& backend, RenderScratch&) const {
    if (!deferredPath_.empty()) resolveDeferred();
    if (!sprite_) return;
    const Affine2 toWorld = gameObject().localToWorld();
    const Vec2 axisX = toWorld.applyVector({1, 0});
    const Vec2 axisY = toWorld.applyVector({0, 1});
    const float k = view.pixelsPerUnit();
    const Vec2 size = sprite_->size();

    SpriteDraw d;
    // The object's origin on the screen, which is where the pivot sits.
    d.center = view.worldToScreen({toWorld.tx, toWorld.ty});
    d.size = {axisX.length() * size.x * k, axisY.length() * size.y * k};
    d.pivot = sprite_->pivot;
    // The y axis gives the turn; a mirroring transform (one negative scale) is a flip in x.
    d.angle = headingDegrees(axisY) - 90.0f;
    // The two mirrorings cancel when both apply. With scale (1, -1) the y axis points down, so the
    // angle is a half turn, and a half turn plus a flip in x equals the wanted mirror in y.
    d.flipX = flipX != (cross(axisX, axisY) < 0.0f);
    d.flipY = flipY;
    d.color = color;
    d.outline = outlineColor;
    // The mean of both axis scales, since the outline has one width. Scales 1 and 3 with k = 50
    // and 100 pixels per unit give 0.5 * 4 * 50 / 100 = 1.
    const float screenPixelsPerSpritePixel =
        0.5f * (axisX.length() + axisY.length()) * k / sprite_->pixelsPerUnit;
    d.outlinePixels = outlineWidth * screenPixelsPerSpritePixel;
    backend.drawSprite(*sprite_, d);
}

}  // namespace engine
