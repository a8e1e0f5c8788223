/*
 * Turns an image file into a Sprite, either with its decoded RGBA pixels or with its size alone.
 * Measuring looks at the first 4096 bytes, tries them as a PNG and then as an SVG, and hands over
 * to the full load when neither gives a size. Either way the sprite's rectangle covers the whole
 * image and a pixels-per-unit that is not positive becomes 100.
 */
#include "engine/render/sprite.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log.hpp"

namespace engine {

namespace {

struct PixelSize {
    int w = 0;
    int h = 0;
};

// A plain number of pixels ("124", "124.5", "124px"); nothing for other units or none.
std::optional<float> pixelLength(std::string_view value) {
    // strtof needs a terminated string, which a view does not promise, hence the copy.
    const std::string text(value);
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // Written as !(v > 0) so that NaN is refused along with zero and negative numbers.
    if (end == text.c_str() || !(v > 0.0f)) return std::nullopt;
    const std::string_view unit(end);
    if (!unit.empty() && unit != "px") return std::nullopt;
    return v;
}

// The value of `name="..."` in a tag, empty when it is not there.
std::string_view attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos;
         at = tag.find(name, at + 1)) {
        // The name must follow white space, so a search for "width" passes over the end of
        // "stroke-width" and goes on to the next match.
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' ||
                                       tag[at - 1] == '\t' || tag[at - 1] == '\r');
        const std::size_t eq = at + name.size();
        if (!starts || eq + 1 >= tag.size() || tag[eq] != '=') continue;
        const char quote = tag[eq + 1];
        if (quote != '"' && quote != '\'') continue;
        const std::size_t close = tag.find(quote, eq + 2);
        if (close == std::string_view::npos) return {};
        return tag.substr(eq + 2, close - eq - 2);
    }
    return {};
}

// An SVG's size as the decoder rasterises it: its width and height in pixels, else its
// view box's.
std::optional<PixelSize> svgSize(std::string_view head) {
    const std::size_t open = head.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = head.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = head.substr(open, close - open);
    std::optional<float> w = pixelLength(attribute(tag, "width"));
    std::optional<float> h = pixelLength(attribute(tag, "height"));
    // One unusable length is enough to take both from the view box: width="50%" with viewBox="0 0
    // 24 10.5" gives 24 x 11 after rounding up, whatever the height says.
    if (!w || !h) {
        const std::string box(attribute(tag, "viewBox"));
        float x = 0, y = 0, bw = 0, bh = 0;
        // The starred separators are not counted, so a full match returns 4. Each gap needs at
        // least one space or comma.
        if (std::sscanf(box.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &x, &y, &bw, &bh) != 4 ||
            !(bw > 0.0f) || !(bh > 0.0f))
            return std::nullopt;
        w = bw;
        h = bh;
    }
    return PixelSize{static_cast<int>(std::ceil(*w)), static_cast<int>(std::ceil(*h))};
}

// A PNG's size from its header chunk.
std::optional<PixelSize> pngSize(std::string_view head) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // The 24 bytes are the signature (8), the chunk's length (4) and type (4), then width and
    // height (4 each).
    if (head.size() < 24 || head.substr(0, 8) != kSignature || head.substr(12, 4) != "IHDR")
        return std::nullopt;
    const auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        // Big-endian: bytes 0, 0, 1, 44 give 1 * 256 + 44 = 300. The cast keeps a byte of 128 or
        // more from being sign-extended where char is signed.
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(head[at + i]);
        return v;
    };
    const std::uint32_t w = word(16), h = word(20);
    // Sides above 65536 are not taken from the header, so both values fit an int and the caller
    // falls through to the full load.
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return std::nullopt;
    return PixelSize{static_cast<int>(w), static_cast<int>(h)};
}

float checkedPixelsPerUnit(const std::filesystem::path& file, float pixelsPerUnit) {
    if (pixelsPerUnit > 0.0f) return pixelsPerUnit;
    log().warn("sprite {}: pixels per unit {} is not positive; using 100", file.string(),
               pixelsPerUnit);
    return 100.0f;
}

}  // namespace

std::shared_ptr<Sprite> measureSpriteFile(const std::filesystem::path& file, float pixelsPerUnit) {
    std::ifstream in(file, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A short file leaves fewer bytes and one that cannot be opened leaves none. The parsers then
    // find nothing in an empty head, and loadSpriteFile reports the failure.
    head.resize(static_cast<std::size_t>(in.gcount()));
    std::optional<PixelSize> size = pngSize(head);
    if (!size) size = svgSize(head);
    if (!size) return loadSpriteFile(file, pixelsPerUnit);

    auto image = std::make_shared<Image>();
    image->width = size->w;
    image->height = size->h;
    image->source = file.string();
    auto sprite = std::make_shared<Sprite>();
    sprite->image = std::move(image);
    sprite->w = size->w;
    sprite->h = size->h;
    sprite->pixelsPerUnit = checkedPixelsPerUnit(file, pixelsPerUnit);
    sprite->name = file.stem().string();
    return sprite;
}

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
    // The conversion made a surface of its own, so the decoded one is freed here whether or not
    // that worked.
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
    pixelsPerUnit = checkedPixelsPerUnit(file, pixelsPerUnit);

    auto image = std::make_shared<Image>();
    // From here the shared pointer owns the surface and frees it with the last holder; the early
    // returns above have to free it by hand.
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
