#include "engine/ui/ui_image.hpp"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_draw.hpp"

namespace engine {

namespace {

UiImage::Border readBorder(const nlohmann::json& fields, UiImage::Border fallback) {
    const auto it = fields.find("border");
    if (it == fields.end()) return fallback;
    // A size beyond the content's range is reported; the build is then refused.
    const auto outOfRange = [](const nlohmann::json& v) {
        return !withinContentRange("border", v);
    };
    if (it->is_number()) {
        if (outOfRange(*it)) return fallback;
        const float b = it->get<float>();
        return {b, b, b, b};
    }
    if (it->is_array() && it->size() == 4) {
        UiImage::Border out;
        float* parts[] = {&out.left, &out.bottom, &out.right, &out.top};
        for (std::size_t i = 0; i < 4; ++i)
            if ((*it)[i].is_number() && !outOfRange((*it)[i])) *parts[i] = (*it)[i].get<float>();
        return out;
    }
    return fallback;
}

// One band of a sliced image along an axis: where it goes in the element and where it
// comes from in the sprite (pixels).
struct Band {
    float from, to;     // element units
    int pixel, pixels;  // sprite pixels
};

// The three bands of an axis: a fixed start border, the stretched middle, a fixed end
// border. Borders wider than the rectangle shrink together.
std::array<Band, 3> bands(float min, float max, float startBorder, float endBorder, float scale,
                          int spriteStart, int spriteLength) {
    float a = startBorder * scale;
    float b = endBorder * scale;
    const float length = max - min;
    // With a length of 30 and scaled borders of 20 and 40, shrink is 0.5 and they become 10 and
    // 20. The middle band then has no length, and draw skips it.
    if (a + b > length && a + b > 0.0f) {
        const float shrink = length / (a + b);
        a *= shrink;
        b *= shrink;
    }
    // Pixel counts come from the unscaled border, cut to whole pixels: a border of 8 at scale 2
    // covers 16 units but still reads 8 pixels.
    const int startPx = static_cast<int>(startBorder);
    const int endPx = static_cast<int>(endBorder);
    return {{{min, min + a, spriteStart, startPx},
             {min + a, max - b, spriteStart + startPx, spriteLength - startPx - endPx},
             {max - b, max, spriteStart + spriteLength - endPx, endPx}}};
}

}  // namespace

void UiImage::load(const nlohmann::json& fields, TemplateContext& context) {
    Graphic::load(fields, context);
    const std::string path = field(fields, "sprite", std::string());
    // Unlike setSprite, this hidden case does not check that the file exists; a missing picture is
    // logged when it is resolved.
    if (!path.empty() && !gameObject().activeInHierarchy()) {
        deferredPath_ = path;
        scene().resources().preload({path});
    } else if (!path.empty()) {
        setSprite(path);
    }
    border = readBorder(fields, border);
    borderScale = field(fields, "borderScale", borderScale);
    preserveAspect = field(fields, "preserveAspect", preserveAspect);
}

void UiImage::resolveDeferred() const {
    // The path is taken out before loading, so a failed load is logged once and not repeated on
    // every draw.
    const std::string path = std::move(deferredPath_);
    deferredPath_.clear();
    // A picture that cannot be read leaves the one shown before.
    if (auto loaded = scene().resources().sprite(path))
        sprite_ = std::move(loaded);
    else
        log().warn("Image on \"{}\": no sprite \"{}\"", gameObject().name(), path);
}

bool UiImage::setSprite(std::string_view path) {
    // Asked again for the picture it is waiting to take.
    if (!deferredPath_.empty() && deferredPath_ == path) return true;
    deferredPath_.clear();
    // A hidden image (a row of a closed list) takes its picture when it is first drawn,
    // unless the picture is at hand already.
    if (!gameObject().activeInHierarchy()) {
        if (auto loaded = scene().resources().spriteIfLoaded(path)) {
            sprite_ = std::move(loaded);
            return true;
        }
        if (!scene().resources().spriteExists(path)) {
            log().warn("Image on \"{}\": no sprite \"{}\"", gameObject().name(), path);
            return false;
        }
        deferredPath_.assign(path);  // in the room it kept
        scene().resources().preloadOne(deferredPath_);
        return true;
    }
    auto loaded = scene().resources().sprite(path);
    if (!loaded) {
        log().warn("Image on \"{}\": no sprite \"{}\"", gameObject().name(), path);
        return false;
    }
    sprite_ = std::move(loaded);
    return true;
}

void UiImage::draw(const UiDrawContext& context) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    UiQuad quad;
    quad.color = drawColor();
    // Has to come before the sprite test, or a pending picture would be drawn as a rectangle or as
    // the previous sprite.
    if (!deferredPath_.empty()) resolveDeferred();
    if (!sprite_ || !sprite_->image) {
        quad.local = r;
        drawUiRect(context, quad);
        return;
    }
    if (preserveAspect && sprite_->w > 0 && sprite_->h > 0) {
        // A 200x100 sprite has aspect 2. In a 300x100 rectangle the height limits it to 200x100;
        // in a 100x100 one the width limits it to 100x50.
        const float aspect = static_cast<float>(sprite_->w) / static_cast<float>(sprite_->h);
        const Vec2 size = r.size();
        const Vec2 fitted = size.x / size.y > aspect ? Vec2{size.y * aspect, size.y}
                                                     : Vec2{size.x, size.x / aspect};
        r = {r.center() - fitted * 0.5f, r.center() + fitted * 0.5f};
    }
    if (!border.any()) {
        quad.local = r;
        drawUiQuad(context, *sprite_, quad);
        return;
    }
    // Sprite rows run top-down, element rows bottom-up.
    const auto columns =
        bands(r.min.x, r.max.x, border.left, border.right, borderScale, sprite_->x, sprite_->w);
    const auto rows =
        bands(r.min.y, r.max.y, border.bottom, border.top, borderScale, 0, sprite_->h);
    for (const Band& row : rows) {
        for (const Band& column : columns) {
            if (row.to <= row.from || column.to <= column.from || row.pixels <= 0 ||
                column.pixels <= 0)
                continue;
            Sprite part = *sprite_;
            part.x = column.pixel;
            part.w = column.pixels;
            // Turns an offset from the bottom into one from the top: with y 0, h 64 and a bottom
            // border of 8, the first row starts at 0 + 64 - 0 - 8 = 56.
            part.y = sprite_->y + sprite_->h - row.pixel - row.pixels;
            part.h = row.pixels;
            quad.local = {{column.from, row.from}, {column.to, row.to}};
            drawUiQuad(context, part, quad);
        }
    }
}

}  // namespace engine
