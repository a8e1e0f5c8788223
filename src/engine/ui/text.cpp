/*
 * Turns a string into a white picture with SDL_ttf, keeps it, and places it in the element's
 * rectangle. Drawing and both size queries go through refresh, which compares the inputs with
 * those of the cached picture and calls render only when they differ. A fitting text may be
 * rendered several times in one refresh, smaller each time. Cached sizes are in screen pixels;
 * dividing by the canvas scale gives canvas units. The cache is mutable, so const calls can
 * replace the picture.
 */
#include "engine/ui/text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/font_library.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_draw.hpp"

namespace engine {

namespace {

std::uint64_t gTotalRenders = 0;

// A missing or unknown word gives the fallback, which load sets to the current value, so a
// misspelt alignment changes nothing.
TextAlign readAlign(const nlohmann::json& fields, TextAlign fallback) {
    const std::string v = field(fields, "align", std::string());
    if (v == "left") return TextAlign::Left;
    if (v == "center") return TextAlign::Center;
    if (v == "right") return TextAlign::Right;
    return fallback;
}

TextVerticalAlign readVerticalAlign(const nlohmann::json& fields, TextVerticalAlign fallback) {
    const std::string v = field(fields, "valign", std::string());
    if (v == "top") return TextVerticalAlign::Top;
    if (v == "middle") return TextVerticalAlign::Middle;
    if (v == "bottom") return TextVerticalAlign::Bottom;
    return fallback;
}

// Sets how the lines of one picture stand to each other; draw places the picture as a whole in the
// rectangle.
int wrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

Text::Text() {
    raycastTarget = false;
}

void Text::load(const nlohmann::json& fields, TemplateContext& context) {
    Graphic::load(fields, context);
    text_ = field(fields, "text", text_);
    font_ = field(fields, "font", font_);
    fontSize_ = field(fields, "fontSize", fontSize_);
    align = readAlign(fields, align);
    verticalAlign = readVerticalAlign(fields, verticalAlign);
    wrap = field(fields, "wrap", wrap);
    fit = field(fields, "fit", fit);
    minFontSize = field(fields, "minFontSize", minFontSize);
    outlineColor = fieldColor(fields, "outlineColor", outlineColor);
    outlineWidth = field(fields, "outlineWidth", outlineWidth);
    // A width alone is enough to get an outline: with the default clear colour, "outlineWidth": 2
    // would otherwise show nothing.
    if (outlineWidth > 0.0f && outlineColor.a <= 0.0f) outlineColor = Color::black();
}

std::uint64_t Text::totalRenders() {
    return gTotalRenders;
}

void Text::refresh(float scale) const {
    // Font size 36 at scale 1.5 gives 54 pixels; a tiny scale still gives at least 1.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
    const RectTransform* rt = rectTransform();
    int wrapPixels = 0;
    // Rounded down so that a line is not wider than the rectangle. At least 1, because SDL_ttf
    // takes a wrap width of 0 as breaking at newlines only.
    if (wrap && rt) wrapPixels = std::max(1, static_cast<int>(std::floor(rt->size().x * scale)));
    int fitWidth = 0;
    int fitHeight = 0;
    if (fit && rt) {
        fitWidth = std::max(1, static_cast<int>(std::floor(rt->size().x * scale)));
        fitHeight = std::max(1, static_cast<int>(std::floor(rt->size().y * scale)));
    }
    if (cache_.valid && cache_.pixelSize == pixelSize && cache_.wrapPixels == wrapPixels &&
        cache_.fitWidth == fitWidth && cache_.fitHeight == fitHeight && cache_.align == align &&
        cache_.text == text_ && cache_.font == font_)
        return;
    // The key is stored before rendering, so a failed render is not tried again on each call, only
    // once an input changes.
    cache_.text = text_;
    cache_.font = font_;
    cache_.pixelSize = pixelSize;
    cache_.wrapPixels = wrapPixels;
    cache_.fitWidth = fitWidth;
    cache_.fitHeight = fitHeight;
    cache_.align = align;
    cache_.scale = scale;
    cache_.valid = true;
    cache_.sprite.reset();
    cache_.shownPixelSize = pixelSize;
    if (text_.empty()) return;
    // A fit width of 0 means no fitting, since a fitted one is at least 1. Past this line the
    // sprite exists, which the loop below relies on.
    if (!render(pixelSize, wrapPixels) || fitWidth == 0) return;
    // Each step a tenth smaller, never below the smallest size still easy to read.
    const int smallest =
        std::min(pixelSize, std::max(1, static_cast<int>(std::lround(minFontSize * scale))));
    int size = pixelSize;
    // The word check comes last because it measures the words one by one, and runs only if the
    // picture itself fits.
    while ((cache_.sprite->w > fitWidth || cache_.sprite->h > fitHeight ||
            (wrapPixels > 0 && !wordsFit(size, wrapPixels))) &&
           size > smallest) {
        // Strictly smaller each time, so the loop ends: from 54 with a smallest size of 45 it
        // tries 48, then 45.
        size = std::max(smallest, std::min(size - 1, static_cast<int>(size * 0.9f)));
        // A failed render has already dropped the sprite, so the loop condition must not be
        // reached again.
        if (!render(size, wrapPixels)) return;
        cache_.shownPixelSize = size;
    }
}

// Wrapping breaks a word that is wider than the line on its own ("Unequi" / "p"): a fitting
// text shrinks until its longest word fits a line.
bool Text::wordsFit(int pixelSize, int wrapPixels) const {
    TTF_Font* font = openFont(pixelSize);
    // Without a font nothing can be measured; true stops the shrinking.
    if (!font) return true;
    std::size_t start = 0;
    while (start < text_.size()) {
        std::size_t end = text_.find_first_of(" \n", start);
        if (end == std::string::npos) end = text_.size();
        // Two separators in a row give an empty word, which is skipped.
        if (end > start) {
            int w = 0, h = 0;
            const std::string word = text_.substr(start, end - start);
            if (TTF_SizeUTF8(font, word.c_str(), &w, &h) == 0 && w > wrapPixels) return false;
        }
        // Steps over the separator; after the last word this lies past the end and stops the loop.
        start = end + 1;
    }
    return true;
}

// Adds ".ttf" only to a name without an extension. Gives nullptr when the file cannot be resolved;
// callers use the font but do not close it.
TTF_Font* Text::openFont(int pixelSize) const {
    std::string file = font_;
    if (std::filesystem::path(file).extension().empty()) file += ".ttf";
    const auto path = scene().resources().resolve(file);
    return path ? FontLibrary::font(*path, pixelSize) : nullptr;
}

bool Text::render(int pixelSize, int wrapPixels) const {
    // Dropped first, so a failure leaves no picture of an older text or size.
    cache_.sprite.reset();
    TTF_Font* font = openFont(pixelSize);
    if (!font) return false;
    // SDL_ttf keeps the alignment in the font, not in the render call, so it is set before each
    // render.
    TTF_SetFontWrappedAlign(font, wrappedAlign(align));
    // White, so that the colour is a tint applied when drawing and costs no render.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, text_.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapPixels));
    if (!surface) {
        log().warn("Text on \"{}\": cannot render \"{}\" ({})", gameObject().name(), text_,
                   TTF_GetError());
        return false;
    }
    ++renders_;
    ++gTotalRenders;
    auto image = std::make_shared<Image>();
    // The image now owns the surface and frees it with its last reference.
    image->surface = std::shared_ptr<SDL_Surface>(surface, SDL_FreeSurface);
    image->width = surface->w;
    image->height = surface->h;
    image->source = "text on " + gameObject().name();
    auto sprite = std::make_shared<Sprite>();
    sprite->image = std::move(image);
    sprite->w = surface->w;
    sprite->h = surface->h;
    sprite->name = "text";
    cache_.sprite = std::move(sprite);
    return true;
}

float Text::shownFontSize() const {
    const Canvas* canvas = Canvas::of(gameObject());
    const float scale = canvas ? canvas->scale() : 1.0f;
    refresh(scale);
    // Back to canvas units: shrunk to 48 pixels at scale 1.5, it reports 32.
    return static_cast<float>(cache_.shownPixelSize) / scale;
}

Vec2 Text::preferredSize() const {
    const Canvas* canvas = Canvas::of(gameObject());
    const float scale = canvas ? canvas->scale() : 1.0f;
    refresh(scale);
    if (!cache_.sprite) return {};
    return Vec2{static_cast<float>(cache_.sprite->w), static_cast<float>(cache_.sprite->h)} / scale;
}

void Text::draw(const UiDrawContext& context) const {
    const RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    const float scale = context.canvas.scale();
    refresh(scale);
    if (!cache_.sprite) return;
    const Vec2 size =
        Vec2{static_cast<float>(cache_.sprite->w), static_cast<float>(cache_.sprite->h)} / scale;
    const Rect r = rt->rect();
    Vec2 min;
    // For a rectangle from -100 to 100 and a text 80 wide, the left edge is at -100, -40 or 20. A
    // text too large for the rectangle spills out on the side away from its alignment, or on both
    // when centred.
    switch (align) {
        case TextAlign::Left:
            min.x = r.min.x;
            break;
        case TextAlign::Center:
            min.x = r.center().x - size.x * 0.5f;
            break;
        case TextAlign::Right:
            min.x = r.max.x - size.x;
            break;
    }
    switch (verticalAlign) {
        case TextVerticalAlign::Top:
            // With y up, the top is the larger y, so the picture hangs down from it.
            min.y = r.max.y - size.y;
            break;
        case TextVerticalAlign::Middle:
            min.y = r.center().y - size.y * 0.5f;
            break;
        case TextVerticalAlign::Bottom:
            min.y = r.min.y;
            break;
    }
    UiQuad quad;
    quad.local = {min, min + size};
    quad.color = drawColor();
    quad.outline = outlineColor;
    quad.outlineWidth = outlineWidth;
    drawUiQuad(context, *cache_.sprite, quad);
}

}  // namespace engine
