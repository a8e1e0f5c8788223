/*
 * Checks what drawing the interface costs and what it puts on the screen. Most tests draw into a
 * backend that only counts, and read from the texts how often they were rendered; one draws into a
 * software canvas and looks at its pixels. Drawing does not advance the scene, so tests call
 * frame() separately where the scene has to catch up. The last tests build a dialog from
 * templates, click it, and shrink texts to fit their boxes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "engine/render/render_backend.hpp"
#include "engine/render/software_canvas.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_render.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace uitest;

namespace {

// Each channel, alpha included, may differ by the tolerance, so a pixel need not match to the last
// bit after blending.
bool near(Rgba8 a, Rgba8 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

}  // namespace

class UiRender : public UiScene {
  protected:
    // One complete pass over an opaque black background, which is why uncovered pixels are
    // expected to be (0, 0, 0, 255). It does not step the scene.
    void draw(RenderBackend& backend) {
        backend.beginFrame({0, 0, 0, 1});
        drawUi(*scene, backend);
        backend.endFrame();
    }
    // As large as the fixture's screen, so texts are drawn at half scale until a test swaps in
    // another size.
    NullRenderBackend counter{{540, 960}};
};

TEST_F(UiRender, ATextRendersAgainOnlyWhenWhatItShowsChanged) {
    canvas(json::array({element("label", {{"size", {600, 100}}},
                                json::array({{{"type", "Text"}, {"text", "Fish 1"}}}))}));
    auto& text = component<Text>("UI/label");
    draw(counter);
    // The first draw has to render the text once; the later counts build on this.
    ASSERT_EQ(text.renders(), 1u);

    // Costs nothing: colour, outline, alpha, moving, scaling, turning, the same string.
    text.setColor({1, 0, 0, 1});
    text.outlineColor = Color::black();
    text.outlineWidth = 3;
    text.setAlpha(0.5f);
    at("UI/label").setLocalScale({0.9f, 0.9f});
    at("UI/label").setLocalRotation(10);
    at("UI/label").setLocalPosition({30, 40});
    text.setText("Fish 1");
    for (int i = 0; i < 5; ++i) draw(counter);
    EXPECT_EQ(text.renders(), 1u);

    // The changes pile up on the same text, and each must cost exactly one more render, so the
    // count goes from 1 to 5.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"string", [&] { text.setText("Fish 2"); }},
        {"font", [&] { text.setFont("Font/DejaVuSans-Bold"); }},
        {"size", [&] { text.setFontSize(48); }},
        {"screen scale",
         [&] {
             // Only the backend grows, not the scene's screen size: the text must notice the new
             // scale from the target it is drawn to.
             counter = NullRenderBackend({1080, 1920});
         }},
    };
    std::uint64_t expected = 1;
    for (const auto& [what, change] : changes) {
        change();
        frame();
        draw(counter);
        // The second draw, with nothing changed in between, must reuse the first one's result;
        // otherwise the count would rise by two.
        draw(counter);
        EXPECT_EQ(text.renders(), ++expected) << what;
    }
}

TEST_F(UiRender, AWrappedTextRendersAgainWhenItsWidthChanges) {
    canvas(json::array({element(
        "label", {{"size", {300, 200}}},
        json::array(
            {{{"type", "Text"}, {"text", "a text long enough to wrap"}, {"wrap", true}}}))}));
    auto& text = component<Text>("UI/label");
    draw(counter);
    // Taken before the resize, since the preferred height follows the current wrapping.
    const float narrowHeight = text.preferredSize().y;
    component<RectTransform>("UI/label").setSize({900, 200});
    draw(counter);
    EXPECT_EQ(text.renders(), 2u);
    EXPECT_LT(text.preferredSize().y, narrowHeight);     // fewer lines
    // A new height leaves the line breaks alone, so the render count must stay at 2.
    component<RectTransform>("UI/label").setHeight(50);  // only the width wraps
    draw(counter);
    EXPECT_EQ(text.renders(), 2u);
}

TEST_F(UiRender, HiddenAndOffScreenTextsAreNeitherDrawnNorRendered) {
    // The second text's centre is 3000 units above the canvas's centre, while the canvas reaches
    // only 960 up, so it lies wholly outside.
    canvas(json::array({
        element("hidden", {{"size", {300, 100}}}, json::array({{{"type", "Text"}, {"text", "a"}}})),
        element("away", {{"size", {300, 100}}, {"anchoredPosition", {0, 3000}}},
                json::array({{{"type", "Text"}, {"text", "b"}}})),
    }));
    at("UI/hidden").setActive(false);
    draw(counter);
    EXPECT_EQ(component<Text>("UI/hidden").renders(), 0u);
    EXPECT_EQ(component<Text>("UI/away").renders(), 0u);
    // Nothing else is on this canvas, so one draw call would mean that a text slipped through.
    EXPECT_EQ(counter.drawCalls(), 0u);
}

TEST_F(UiRender, ImagesAndTextsReachThePixelsInTreeOrderAndMasksClip) {
    // Red covers x from -200 to 200 and blue from 100 to 300, so they overlap between 100 and 200.
    // The green strip reaches 300 to either side, but its mask only 100.
    canvas(json::array({
        element("red", {{"size", {400, 400}}},
                json::array({{{"type", "Image"}, {"color", "#ff0000"}}})),
        element("blue", {{"size", {200, 200}}, {"anchoredPosition", {200, 0}}},
                json::array({{{"type", "Image"}, {"color", "#0000ff"}}})),
        element("mask", {{"size", {200, 200}}, {"anchoredPosition", {0, -500}}},
                json::array({{{"type", "RectMask"}}}),
                json::array({element("green", {{"size", {600, 100}}},
                                     json::array({{{"type", "Image"}, {"color", "#00ff00"}}}))})),
        element("label", {{"size", {800, 120}}, {"anchoredPosition", {0, 600}}},
                json::array({{{"type", "Text"}, {"text", "Readable"}, {"fontSize", 80}}})),
    }));
    // It has the size of the fixture's screen, so toScreen() gives its pixel coordinates directly.
    SoftwareCanvas canvas(540, 960);
    ASSERT_TRUE(canvas.valid());
    draw(canvas.backend());
    const auto px = [&](Vec2 canvasPoint) {
        const Vec2 s = toScreen(canvasPoint);
        return canvas.pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_TRUE(near(px({-150, 0}), {255, 0, 0, 255}));
    // At x = 150 both squares are present; at 250 there is only blue, and -250 is past red's left
    // edge.
    EXPECT_TRUE(near(px({150, 0}), {0, 0, 255, 255}));  // the later sibling on top
    EXPECT_TRUE(near(px({250, 0}), {0, 0, 255, 255}));
    EXPECT_TRUE(near(px({-250, 0}), {0, 0, 0, 255}));
    EXPECT_TRUE(near(px({0, -500}), {0, 255, 0, 255}));
    // This point is inside the green strip's own rectangle, so only the mask can make it black.
    EXPECT_TRUE(near(px({200, -500}), {0, 0, 0, 255}));  // cut off by the mask
    // The text is white on black: some of its pixels are lit, and all lie in its box.
    int lit = 0;
    // Asking for both red and green to be bright leaves out the coloured shapes, which light one
    // channel each. The label's box, 540 to 660 above the centre, is 480 - 330 = 150 to 480 - 270
    // = 210 in screen rows.
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x)
            if (canvas.pixel(x, y).r > 128 && canvas.pixel(x, y).g > 128) {
                ++lit;
                EXPECT_TRUE(y >= 150 && y < 210) << x << ", " << y;
            }
    EXPECT_GT(lit, 200);
}

TEST_F(UiRender, AnInterfaceFromATemplateIsFoundBySlashPathsAndWorks) {
    resources->putTemplate("UI/test_dialog", json::parse(R"({
      "name": "dialog",
      "components": [ { "type": "RectTransform", "size": [800, 600] }, { "type": "Image" } ],
      "children": [
        { "name": "panel", "components": [ { "type": "RectTransform", "anchors": "stretch",
                                             "size": [0, 0] } ],
          "children": [
            { "name": "title", "components": [
                { "type": "RectTransform", "anchors": "top-stretch", "pivot": [0.5, 1],
                  "size": [0, 100] },
                { "type": "Text", "text": "Hola, ¿qué tal?" } ] },
            { "name": "list", "components": [
                { "type": "RectTransform", "anchors": "stretch", "offsetMin": [0, 150],
                  "offsetMax": [0, -100] },
                { "type": "VerticalLayoutGroup", "spacing": 10 } ] } ] },
        { "name": "ok", "components": [
            { "type": "RectTransform", "anchors": "bottom", "pivot": [0.5, 0],
              "size": [300, 120], "anchoredPosition": [0, 20] },
            { "type": "Image" }, { "type": "Button" } ] } ]
    })"));
    resources->putTemplate("UI/test_row", json::parse(R"({
      "name": "row", "components": [ { "type": "RectTransform", "size": [0, 80] } ] })"));

    // The canvas starts empty and serves as the parent. Paths use the object names inside the
    // templates, so the dialog is UI/dialog and not UI/test_dialog.
    GameObject& ui = canvas(json::array());
    GameObject* dialog = scene->instantiate(*resources->templ("UI/test_dialog"), &ui);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(component<Text>("UI/dialog/panel/title").text(), "Hola, ¿qué tal?");
    for (int i = 0; i < 3; ++i)
        scene->instantiate(*resources->templ("UI/test_row"), &at("UI/dialog/panel/list"));
    component<VerticalLayoutGroup>("UI/dialog/panel/list").rebuild();
    // The three rows share the name "row", so they are reached by index instead of by path.
    const auto first = screenRectOf(*at("UI/dialog/panel/list").child(0));
    const auto third = screenRectOf(*at("UI/dialog/panel/list").child(2));
    ASSERT_TRUE(first && third);
    // Screen y grows downwards, so the third row has the larger value: two steps of 90 units are
    // 90 pixels at half scale.
    EXPECT_NEAR(third->min.y - first->min.y, 2 * (80 + 10) * 0.5f, 1e-3f);  // screen pixels

    int clicks = 0;
    component<Button>("UI/dialog/ok").addClick([&] { ++clicks; });
    // The button's bottom is 20 above the dialog's, so its centre is at (0, -220) on the canvas,
    // or (270, 590) on the screen. It comes after the panel that stretches over the whole dialog,
    // and so lies on top and gets the press.
    tap(centerOf("UI/dialog/ok"));
    EXPECT_EQ(clicks, 1);
}

// A text told to fit shrinks until it lies inside its rectangle, on one line or wrapped,
// and stops at its smallest size; a text that fits, or is not told to, keeps its size.
TEST_F(UiRender, AFittingTextShrinksIntoItsRectangleDownToItsSmallestSize) {
    // Shrinking and ending up inside are separate outcomes: a text can reach its smallest size and
    // still stick out, or stick out because it was not told to fit.
    struct Case {
        const char* what;
        json text;
        Vec2 box;
        bool shrinks;
        bool inside;
    };
    const Case cases[] = {
        {"short, fits", {{"text", "Crab"}, {"fit", true}}, {316, 64}, false, true},
        {"long, one line", {{"text", "Great white shark"}, {"fit", true}}, {316, 64}, true, true},
        {"long, wrapped",
         {{"text", "Gran tiburón blanco"}, {"fit", true}, {"wrap", true}},
         {316, 110},
         true,
         true},
        {"too long even at the smallest",
         {{"text", "A name far too long for any row of the book"}, {"fit", true}},
         {316, 64},
         true,
         false},
        {"not told to fit", {{"text", "Great white shark"}}, {316, 64}, false, false},
    };
    for (const Case& c : cases) {
        // A copy, since the table is const and the shared properties are added here.
        json text = c.text;
        text["type"] = "Text";
        text["fontSize"] = 46;
        text["font"] = "Font/DejaVuSans-Bold";
        canvas(
            json::array({element("label", {{"size", {c.box.x, c.box.y}}}, json::array({text}))}));
        auto& label = component<Text>("UI/label");
        draw(counter);
        // Read after the draw, so that it belongs to the size the text was shown at.
        const Vec2 need = label.preferredSize();
        EXPECT_EQ(label.shownFontSize() < 46.0f, c.shrinks) << c.what;
        // A shrunk text may go down to its smallest size, with one unit of leeway; a text that
        // must not shrink has to keep its full 46.
        EXPECT_GE(label.shownFontSize(), c.shrinks ? label.minFontSize - 1.0f : 46.0f) << c.what;
        // One unit of slack on each axis; for the two cases that overflow, the comparison demands
        // that the text does not fit.
        EXPECT_EQ(need.x <= c.box.x + 1.0f && need.y <= c.box.y + 1.0f, c.inside) << c.what;
        // The next case builds another tree named UI, and the label is looked up by path, so the
        // old tree is removed and a frame run first. The label reference must not be used after
        // this.
        at("UI").destroy();
        frame();
    }
}
