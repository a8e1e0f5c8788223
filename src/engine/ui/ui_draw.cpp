#include "engine/ui/ui_draw.hpp"

#include <SDL.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/render/render_backend.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

namespace {

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

std::shared_ptr<Sprite> makeWhitePixel() {
    auto sprite = std::make_shared<Sprite>();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
        auto image = std::make_shared<Image>();
        image->surface = std::shared_ptr<SDL_Surface>(surface, SDL_FreeSurface);
        image->width = image->height = 1;
        image->source = "white pixel";
        sprite->image = std::move(image);
    }
    sprite->w = sprite->h = 1;
    sprite->name = "white pixel";
    return sprite;
}

}  // namespace

const Sprite& whitePixelSprite() {
    static const std::shared_ptr<Sprite> sprite = makeWhitePixel();
    return *sprite;
}

namespace {

// Where a quad goes on the screen; nullopt when it shows nothing.
std::optional<SpriteDraw> place(const UiDrawContext& context, const UiQuad& quad) {
    if (quad.color.a <= 0.0f && quad.outline.a <= 0.0f) return std::nullopt;
    const float k = context.canvas.scale();
    const Affine2& m = context.toCanvas;
    const Vec2 axisX = m.applyVector({1, 0});
    const Vec2 axisY = m.applyVector({0, 1});
    const Vec2 size = quad.local.size();

    SpriteDraw d;
    d.size = {axisX.length() * size.x * k, axisY.length() * size.y * k};
    if (!(d.size.x > 0.0f && d.size.y > 0.0f)) return std::nullopt;
    d.center = context.canvas.canvasToScreen(m.apply(quad.local.center()));
    // As for world sprites: the y axis gives the turn, a mirroring transform is a flip.
    d.angle = headingDegrees(axisY) - 90.0f;
    d.flipX = cross(axisX, axisY) < 0.0f;
    d.color = quad.color;
    d.outline = quad.outline;
    d.outlinePixels = quad.outlineWidth * 0.5f * (axisX.length() + axisY.length()) * k;

    // An unturned quad goes to whole pixels edge by edge: the parts of a sliced image then
    // meet without a seam, and text stays crisp.
    constexpr float kTolerance = 1e-3f;
    if (std::fabs(d.angle) < kTolerance) {
        const Vec2 min = d.center - d.size * 0.5f;
        const Vec2 max = d.center + d.size * 0.5f;
        const Vec2 snappedMin{std::round(min.x), std::round(min.y)};
        const Vec2 snappedMax{std::round(max.x), std::round(max.y)};
        d.size = snappedMax - snappedMin;
        if (!(d.size.x > 0.0f && d.size.y > 0.0f)) return std::nullopt;
        d.center = (snappedMin + snappedMax) * 0.5f;
        d.angle = 0.0f;
    }
    return d;
}

}  // namespace

void drawUiQuad(const UiDrawContext& context, const Sprite& sprite, const UiQuad& quad) {
    if (const auto d = place(context, quad)) context.backend.drawSprite(sprite, *d);
}

void drawUiRect(const UiDrawContext& context, const UiQuad& quad) {
    const auto d = place(context, quad);
    if (!d) return;
    // A filled rectangle where it can be: exact under a clip, which a hugely magnified
    // one-pixel texture is not in every renderer.
    if (d->angle == 0.0f)
        context.backend.fillRect(d->center - d->size * 0.5f, d->size, d->color);
    else
        context.backend.drawSprite(whitePixelSprite(), *d);
}

}  // namespace engine
