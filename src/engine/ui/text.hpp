#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/graphic.hpp"

struct _TTF_Font;

namespace engine {

struct Sprite;

enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class TextVerticalAlign : std::uint8_t { Top, Middle, Bottom };

// A TrueType text in the element's rectangle: font, size, colour, alignment, optional
// wrapping at the rectangle's width and an outline. The text is rasterised (in white,
// at the screen's pixel size) only when its string, font, size or wrap width changed; the
// colour, the outline and any movement or scaling are applied when it is drawn, so an
// unchanged text costs no re-render. A text told to fit ("fit") that would spill out of its
// rectangle is drawn smaller, step by step down to "minFontSize", until it fits: a long
// name or a longer language shrinks instead of being cut. Texts do not take the pointer unless told
// ("raycastTarget": true), so a label never blocks what it labels or the world below.
class Text : public Graphic {
  public:
    static constexpr const char* kDefaultFont = "Font/DejaVuSans";

    Text();

    // Fields: those of Graphic; "text", "font" (resource path, ".ttf" implied), "fontSize"
    // (canvas units), "align" ("left", "center", "right"), "valign" ("top", "middle",
    // "bottom"), "wrap", "fit", "minFontSize" (canvas units), "outlineColor", "outlineWidth"
    // (canvas units).
    void load(const nlohmann::json& fields, TemplateContext& context) override;

    const std::string& text() const { return text_; }
    // Copied into the text's own string, which keeps its room.
    void setText(std::string_view text) { text_.assign(text); }
    const std::string& font() const { return font_; }
    void setFont(std::string path) { font_ = std::move(path); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }

    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool wrap = false;
    bool fit = false;
    float minFontSize = 30.0f;
    Color outlineColor = Color::clear();
    float outlineWidth = 0.0f;

    // The size of the rendered text in canvas units at its canvas's scale (renders it if
    // it is out of date); zero for an empty text or a missing font.
    Vec2 preferredSize() const;

    // The size it is drawn at in canvas units: fontSize, or less when fitting shrank it.
    float shownFontSize() const;

    // How many times this text, and any text, has been rasterised.
    std::uint64_t renders() const { return renders_; }
    static std::uint64_t totalRenders();

    void draw(const UiDrawContext& context) const override;

  private:
    // Renders again if what the cached picture shows is out of date.
    void refresh(float scale) const;
    // Renders the string at a pixel size into the cache; false when nothing could be drawn.
    bool render(int pixelSize, int wrapPixels) const;
    // Whether every word of the string fits a wrapped line on its own at this size.
    bool wordsFit(int pixelSize, int wrapPixels) const;
    _TTF_Font* openFont(int pixelSize) const;

    std::string text_;
    std::string font_ = kDefaultFont;
    float fontSize_ = 36.0f;

    struct Cache {
        std::string text;
        std::string font;
        int pixelSize = 0;
        int wrapPixels = 0;
        int fitWidth = 0;  // the rectangle fitted into, in pixels; zero when not fitting
        int fitHeight = 0;
        int shownPixelSize = 0;
        TextAlign align = TextAlign::Center;
        bool valid = false;
        std::shared_ptr<Sprite> sprite;  // empty for an empty text
        float scale = 1.0f;              // screen pixels per canvas unit it was made for
    };
    mutable Cache cache_;
    mutable std::uint64_t renders_ = 0;
};

}  // namespace engine
