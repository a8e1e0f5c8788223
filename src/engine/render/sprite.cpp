#include "engine/render/sprite.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log.hpp"

namespace engine {

std::shared_ptr<Sprite> loadSpriteFile(const std::filesystem::path& file, float pixelsPerUnit) {
    // IMG_Load tells PNG from SVG by content and rasterises an SVG at its own size; neither
    // needs the video subsystem, so headless runs load the same art as the window.
    SDL_Surface* decoded = IMG_Load(file.string().c_str());
    if (!decoded) {
        log().error("sprite {}: cannot be read ({})", file.string(), IMG_GetError());
        return nullptr;
    }
    // One pixel layout for every image keeps textures, silhouettes and tests simple.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        log().error("sprite {}: cannot be converted to RGBA ({})", file.string(), SDL_GetError());
        return nullptr;
    }
    if (rgba->w <= 0 || rgba->h <= 0) {
        log().error("sprite {}: the image is empty", file.string());
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    if (!(pixelsPerUnit > 0.0f)) {
        log().warn("sprite {}: pixels per unit {} is not positive; using 100", file.string(),
                   pixelsPerUnit);
        pixelsPerUnit = 100.0f;
    }

    auto image = std::make_shared<Image>();
    image->surface = std::shared_ptr<SDL_Surface>(rgba, SDL_FreeSurface);
    image->width = rgba->w;
    image->height = rgba->h;
    image->source = file.string();

    auto sprite = std::make_shared<Sprite>();
    sprite->image = std::move(image);
    sprite->w = rgba->w;
    sprite->h = rgba->h;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->name = file.stem().string();
    return sprite;
}

}  // namespace engine
