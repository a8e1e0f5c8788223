/*
 * Carries out the back end's draws through SDL. Sprites use a texture cache keyed by image
 * address, filled on first draw and swept in endFrame; an outline stamps a second, white texture
 * behind the sprite. Lines become triangles whose corners carry their own alpha. beginFrame resets
 * the clip and sets the blend mode that rectangles and lines rely on, so it has to come before
 * them.
 */
#include "engine/render/sdl_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/log.hpp"
#include "engine/render/polyline.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

namespace {

// The silhouette is stamped at these unit offsets (scaled by the outline width) behind the
// sprite: a ring of eight gives an even outline on curves as well as on edges.
constexpr float kDiagonal = 0.70710678f;
// The diagonals are scaled to length 1 as well: at 2 pixels they move about 1.41 along both axes,
// still 2 from the centre.
constexpr Vec2 kOutlineDirections[] = {
    {1, 0},  {kDiagonal, kDiagonal},   {0, 1},  {-kDiagonal, kDiagonal},
    {-1, 0}, {-kDiagonal, -kDiagonal}, {0, -1}, {kDiagonal, -kDiagonal}};

// Clamping comes first because a value outside 0..1 would not fit in eight bits; 0.5 gives 127.5,
// which rounds to 128.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f));
}

// Lines fade out over about a pixel at their edges, so they are not jagged.
constexpr float kLineFeatherPixels = 1.2f;

SDL_Color toSdl(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Takes the pointer by reference and nulls it, so a repeated call does nothing.
void destroy(SDL_Texture*& texture) {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
}

// The surface may be the silhouette rather than the image's own; the image only supplies the name
// for the log. The caller owns the texture and still owns the surface.
SDL_Texture* makeTexture(SDL_Renderer* renderer, SDL_Surface* surface, const Image& image) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) {
        log().error("sprite {}: cannot make a texture ({})", image.source, SDL_GetError());
        return nullptr;
    }
    // Without blending, transparent pixels would overwrite what lies behind the sprite.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// The image with every pixel white and its own alpha: tinted, it draws the outline.
SDL_Surface* makeSilhouette(const Image& image) {
    // Converting yields a new surface, so the shared image stays untouched, and fixes four bytes
    // per pixel for the loop below. The caller frees it.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(image.surface.get(), SDL_PIXELFORMAT_RGBA32, 0);
    if (!copy) return nullptr;
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
        // Rows are stepped by pitch, since a row may be padded beyond its 4 * w bytes.
        auto* row =
            static_cast<Uint8*>(copy->pixels) + static_cast<std::ptrdiff_t>(y) * copy->pitch;
        for (int x = 0; x < copy->w; ++x) {
            Uint8* px = row + 4 * x;  // RGBA32 is R, G, B, A in memory
            px[0] = px[1] = px[2] = 255;
        }
    }
    SDL_UnlockSurface(copy);
    return copy;
}

// The tint stays on the texture, which all sprites of an image share, so it is set before each
// use.
void modulate(SDL_Texture* texture, Color c) {
    const SDL_Color m = toSdl(c);
    SDL_SetTextureColorMod(texture, m.r, m.g, m.b);
    SDL_SetTextureAlphaMod(texture, m.a);
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [key, entry] : textures_) {
        destroy(entry.sprite);
        destroy(entry.silhouette);
    }
}

Vec2 SdlRenderBackend::outputSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderBackend::beginFrame(Color clear) {
    const SDL_Color c = toSdl(clear);
    // A clip left over from the last frame would cut off this one's draws.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    // Rectangles and untextured triangles blend by this mode; without it the soft rims of lines
    // would not fade.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::endFrame() {
    SDL_RenderPresent(renderer_);
    releaseExpired();
}

void SdlRenderBackend::releaseExpired() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.image.expired()) {
            destroy(it->second.sprite);
            destroy(it->second.silhouette);
            // erase returns the next entry, so only the other branch advances the iterator.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Finds or makes the textures of an image; null when there is no image or surface, or its texture
// could not be made. The pointer holds until the entry is erased, as an unordered_map does not
// move its elements.
SdlRenderBackend::Textures* SdlRenderBackend::texturesFor(
    const std::shared_ptr<const Image>& image) {
    if (!image || !image->surface) return nullptr;
    auto [it, added] = textures_.try_emplace(image.get());
    Textures& entry = it->second;
    if (!added && entry.image.expired()) {
        // Another image now lives at a freed one's address.
        destroy(entry.sprite);
        destroy(entry.silhouette);
        // This also resets the failed flag, so the new image gets its own attempt.
        entry = Textures{};
        added = true;
    }
    if (added) {
        entry.image = image;
        entry.sprite = makeTexture(renderer_, image->surface.get(), *image);
        // The entry stays in the cache after a failure, so later draws return null without trying
        // or logging again.
        entry.failed = entry.sprite == nullptr;
    }
    return entry.failed ? nullptr : &entry;
}

// Made on the first outlined draw, so images drawn without outlines need no second texture.
SDL_Texture* SdlRenderBackend::silhouetteFor(Textures& entry, const Image& image) {
    if (!entry.silhouette) {
        SDL_Surface* white = makeSilhouette(image);
        if (!white) return nullptr;
        entry.silhouette = makeTexture(renderer_, white, image);
        SDL_FreeSurface(white);
    }
    return entry.silhouette;
}

void SdlRenderBackend::drawSprite(const Sprite& sprite, const SpriteDraw& draw) {
    // Counts requests: a sprite skipped below still adds one.
    ++drawCalls_;
    Textures* entry = texturesFor(sprite.image);
    if (!entry || draw.size.x <= 0.0f || draw.size.y <= 0.0f) return;

    // A flip mirrors the sprite about its pivot, so the pivot stays where it was put.
    const float pivotX = draw.flipX ? 1.0f - draw.pivot.x : draw.pivot.x;
    const float pivotY = draw.flipY ? 1.0f - draw.pivot.y : draw.pivot.y;
    // Measured from the top left corner of dst. Pivot y runs up from the bottom while screen y
    // runs down: an unflipped pivot of (0.5, 0) on a 40 by 20 sprite gives (20, 20), the middle of
    // its bottom edge.
    const SDL_FPoint center{pivotX * draw.size.x, (1.0f - pivotY) * draw.size.y};
    const SDL_FRect dst{draw.center.x - center.x, draw.center.y - center.y, draw.size.x,
                        draw.size.y};
    const SDL_Rect src{sprite.x, sprite.y, sprite.w, sprite.h};
    const int flip = (draw.flipX ? SDL_FLIP_HORIZONTAL : 0) | (draw.flipY ? SDL_FLIP_VERTICAL : 0);
    const auto flipMode = static_cast<SDL_RendererFlip>(flip);
    const double sdlAngle = -draw.angle;  // SDL turns clockwise on screen

    if (draw.outline.a > 0.0f && draw.outlinePixels > 0.0f) {
        if (SDL_Texture* white = silhouetteFor(*entry, *sprite.image)) {
            // The outline fades with its sprite: alpha 1 on a sprite at 0.5 draws at 0.5.
            modulate(white, draw.outline.withAlpha(draw.outline.a * draw.color.a));
            for (const Vec2 dir : kOutlineDirections) {
                SDL_FRect at = dst;
                at.x += dir.x * draw.outlinePixels;
                at.y += dir.y * draw.outlinePixels;
                // The centre is relative to the rectangle, so a shifted stamp turns about its own
                // shifted pivot and the ring keeps its shape at any angle.
                SDL_RenderCopyExF(renderer_, white, &src, &at, sdlAngle, &center, flipMode);
            }
        }
    }
    modulate(entry->sprite, draw.color);
    SDL_RenderCopyExF(renderer_, entry->sprite, &src, &dst, sdlAngle, &center, flipMode);
}

void SdlRenderBackend::drawPolyline(std::span<const Vec2> points, float startWidth, float endWidth,
                                    Color color, LineCap cap) {
    ++drawCalls_;
    buildPolylineMesh(points, startWidth, endWidth, kLineFeatherPixels, cap, mesh_);
    // A line with no length leaves the mesh empty.
    if (mesh_.indices.empty()) return;
    vertices_.clear();
    // Coverage is folded into the alpha of the corners, and SDL blends between them: from full at
    // the core to 0 at the outer rim.
    for (const PolylineVertex& v : mesh_.vertices)
        vertices_.push_back(SDL_Vertex{{v.position.x, v.position.y},
                                       toSdl(color.withAlpha(color.a * v.coverage)),
                                       {0.0f, 0.0f}});
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       mesh_.indices.data(), static_cast<int>(mesh_.indices.size()));
}

void SdlRenderBackend::fillRect(Vec2 topLeft, Vec2 size, Color color) {
    ++drawCalls_;
    const SDL_Color c = toSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect rect{topLeft.x, topLeft.y, size.x, size.y};
    SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderBackend::setClipRect(Vec2 topLeft, Vec2 size) {
    // Whole pixels that the rectangle touches, so clipped content never loses a partly
    // covered edge row.
    const int x0 = static_cast<int>(std::floor(topLeft.x));
    const int y0 = static_cast<int>(std::floor(topLeft.y));
    // The far edge is rounded from the sum, not from the width alone: x 10.8 and width 5.4 end at
    // 16.2, so the clip runs from 10 to 17. A negative size counts as 0.
    const int x1 = static_cast<int>(std::ceil(topLeft.x + std::max(size.x, 0.0f)));
    const int y1 = static_cast<int>(std::ceil(topLeft.y + std::max(size.y, 0.0f)));
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderBackend::clearClip() {
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace engine
