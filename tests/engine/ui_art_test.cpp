#include <gtest/gtest.h>

#include "support/regex.hpp"

#include <SDL.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/render/sprite.hpp"
#include "engine/resources.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(SQUID_SOURCE_DIR) / "data";

// The width and height an SVG declares on its root element.
bool declaredSize(const std::string& text, int& w, int& h) {
    static const std::regex size(R"re(<svg[^>]*\swidth="(\d+)"[^>]*\sheight="(\d+)")re");
    std::smatch m;
    if (!std::regex_search(text, m, size)) return false;
    w = std::stoi(m[1]);
    h = std::stoi(m[2]);
    return true;
}

int paintedPixels(const engine::Sprite& sprite) {
    const SDL_Surface* s = sprite.image->surface.get();
    int painted = 0;
    for (int y = sprite.y; y < sprite.y + sprite.h; ++y)
        for (int x = sprite.x; x < sprite.x + sprite.w; ++x)
            painted += static_cast<const Uint8*>(s->pixels)[y * s->pitch + 4 * x + 3] > 0;
    return painted;
}

}  // namespace

// Every interface sprite goes through the game's own loader and comes out at the size
// its file declares, with something drawn on it: a shape nanosvg cannot read leaves an
// empty or missing sprite long before anyone opens a panel.
TEST(UiArt, EverySpriteLoadsAtItsDeclaredSize) {
    engine::Resources resources(kData);
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kData / "Img/UI")) {
        if (entry.path().extension() != ".svg") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const auto text = engine::readTextFile(entry.path());
        ASSERT_TRUE(text);
        int w = 0, h = 0;
        ASSERT_TRUE(declaredSize(*text, w, h));
        EXPECT_EQ(w % 2, 0) << "canvas sizes are even, so the centre pivot is on a pixel";
        EXPECT_EQ(h % 2, 0);
        const auto sprite = resources.sprite("Img/UI/" + name);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->w, w);
        EXPECT_EQ(sprite->h, h);
        EXPECT_GT(paintedPixels(*sprite), w * h / 20) << "hardly anything was drawn";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// A sliced frame needs a middle to stretch: a border of half the sprite or more leaves
// none, and the frame then cannot grow along that side without smearing its corners.
TEST(UiArt, EverySliceBorderLeavesAMiddle) {
    engine::Resources resources(kData);
    const auto text = engine::readTextFile(kData / "Img/UI/slices.json");
    ASSERT_TRUE(text);
    const auto borders = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_TRUE(borders.is_object());
    ASSERT_FALSE(borders.empty());
    for (const auto& [name, border] : borders.items()) {
        SCOPED_TRACE(name);
        const auto sprite = resources.sprite("Img/UI/" + name);
        ASSERT_TRUE(sprite);
        ASSERT_TRUE(border.is_number());
        const float b = border.get<float>();
        EXPECT_GT(b, 0);
        EXPECT_LT(2 * b, sprite->w);
        EXPECT_LT(2 * b, sprite->h);
    }
}

// nanosvg skips what it does not know without a word (text, filters, masks, use), and
// the README keeps transforms out so sprites stay easy to read and bend: only the shapes
// and gradients it draws may appear.
TEST(UiArt, SpritesUseOnlyWhatTheRendererDraws) {
    static const std::set<std::string> allowed = {
        "svg",     "defs", "linearGradient", "radialGradient", "stop", "path", "circle",
        "ellipse", "rect"};
    static const std::regex tag(R"(<([A-Za-z]+))");
    for (const auto& entry : fs::directory_iterator(kData / "Img/UI")) {
        if (entry.path().extension() != ".svg") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const auto text = engine::readTextFile(entry.path());
        ASSERT_TRUE(text);
        for (auto it = std::sregex_iterator(text->begin(), text->end(), tag);
             it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(allowed.count((*it)[1])) << "<" << (*it)[1] << "> is not drawn";
        EXPECT_EQ(text->find("transform"), std::string::npos);
    }
}
