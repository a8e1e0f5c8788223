#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/math.hpp"

struct SDL_Surface;

namespace engine {

// Decoded pixels of one image file (RGBA), shared by every sprite cut from it.
struct Image {
    std::shared_ptr<SDL_Surface> surface;
    int width = 0;
    int height = 0;
    std::string source;  // the file it came from, for messages
};

// A rectangle of an image with a pivot, measured in world units through pixels-per-unit.
struct Sprite {
    std::shared_ptr<const Image> image;
    int x = 0, y = 0, w = 0, h = 0;  // pixel rectangle in the image
    Vec2 pivot{0.5f, 0.5f};          // 0..1 from the bottom-left corner
    float pixelsPerUnit = 100.0f;
    std::string name;

    Vec2 size() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; }
};

// Loads a PNG or an SVG file into a sprite (nullptr when it cannot be read; logged).
std::shared_ptr<Sprite> loadSpriteFile(const std::filesystem::path& file, float pixelsPerUnit);

// The same sprite without its pixels (an image with no surface), for runs that never draw:
// its size comes from the file's header, as the decoder would have made it. Falls back to
// loading the whole file when the header does not say.
std::shared_ptr<Sprite> measureSpriteFile(const std::filesystem::path& file, float pixelsPerUnit);

}  // namespace engine
