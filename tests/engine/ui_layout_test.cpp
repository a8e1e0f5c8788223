/*
 * Checks where interface elements end up: how the canvas scales to a screen, how anchors follow a
 * parent, and how vertical groups stack their rows. The layout tests build a canvas from JSON,
 * change something, usually run a frame so the layout can catch up, and compare the resulting
 * rectangles. Those are read either in the parent's space, with y up, or as screen rectangles,
 * with y down. The two tests that loop over layout changes start each case with a new scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/safe_area.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace uitest;

namespace {

// Compares both axes to within a thousandth of a unit, so float rounding in the layout does not
// matter; the label tells apart several checks in one test.
void expectVec(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// An element's rectangle in its parent's space.
Rect inParent(const RectTransform& rt) {
    // The local position is where the element's pivot lies in the parent, and rect() is measured
    // from that pivot, so adding the two moves the rectangle into the parent's space. With pivot
    // (1, 1) rect().max is (0, 0), and the result's max is the pivot itself.
    const Vec2 p = rt.gameObject().localPosition();
    const Rect r = rt.rect();
    return {p + r.min, p + r.max};
}

}  // namespace

// The scale is the smaller of the two ratios of screen to reference. For 1536 x 2048 these are
// 1.422 and 1.067, so the height decides and the canvas becomes 1536 / 1.0667 = 1440 wide. The
// other axis therefore has at least its reference length.
TEST(CanvasScale, TheReferenceFitsTheScreenWhole) {
    const struct {
        Vec2 screen;
        float scale;
        Vec2 canvas;
    } cases[] = {
        {{540, 960}, 0.5f, {1080, 1920}},          // the reference's own aspect
        {{1080, 2340}, 1.0f, {1080, 2340}},        // a tall phone matches the width
        {{1536, 2048}, 1.0666667f, {1440, 1920}},  // a tablet matches the height
        {{1920, 1080}, 0.5625f, {3413.333f, 1920}},
    };
    for (const auto& c : cases) {
        const float scale = Canvas::scaleFor(c.screen, Canvas::kReferenceResolution);
        EXPECT_NEAR(scale, c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
        // Dividing the screen by the scale gives the canvas size in reference units: 1920 / 0.5625
        // = 3413.333 for the landscape screen.
        expectVec(c.screen / scale, c.canvas, "canvas size");
    }
}

class UiLayout : public UiScene {};

TEST_F(UiLayout, AnchorsStretchWithTheParentAndPinnedElementsKeepTheirOffsets) {
    // The offsets of the stretched child are measured from the parent's own corners, so it is
    // inset by 10 and 20 at the lower left and by 30 and 40 at the upper right.
    canvas(json::array({element(
        "parent", {{"size", {400, 300}}}, json::array(),
        json::array(
            {element("stretched",
                     {{"anchors", "stretch"}, {"offsetMin", {10, 20}}, {"offsetMax", {-30, -40}}}),
             element("corner", {{"anchors", "top-right"},
                                {"pivot", {1, 1}},
                                {"size", {50, 50}},
                                {"anchoredPosition", {-10, -10}}})}))}));
    auto& parent = component<RectTransform>("UI/parent");
    auto& stretched = component<RectTransform>("UI/parent/stretched");
    auto& corner = component<RectTransform>("UI/parent/corner");
    // The parent's rectangle runs from (-200, -150) to (200, 150) about its pivot.
    expectVec(inParent(stretched).min, {-190, -130}, "stretched min");
    // Upper right corner: 200 - 30 = 170 and 150 - 40 = 110.
    expectVec(inParent(stretched).max, {170, 110}, "stretched max");
    // The pivot (1, 1) is the corner's own top right, so its anchored position places rect max
    // directly: 200 - 10 = 190 and 150 - 10 = 140.
    expectVec(inParent(corner).max, {190, 140}, "corner");

    // No frame runs between the resize and the checks: the children's rectangles must follow the
    // parent at once. The parent now reaches from (-300, -250) to (300, 250), and the insets take
    // 40 and 60 off the stretched size.
    parent.setSize({600, 500});
    expectVec(stretched.size(), {560, 440}, "stretched size after the resize");
    expectVec(inParent(stretched).min, {-290, -230}, "stretched min after the resize");
    // The anchored position is relative to the anchor, so it stays the same while the local
    // position moves with the parent's corner.
    expectVec(corner.anchoredPosition(), {-10, -10}, "corner anchored position");
    expectVec(inParent(corner).max, {290, 240}, "corner after the resize");
}

TEST_F(UiLayout, ATallerScreenKeepsTopAnchoredElementsAtTheTop) {
    canvas(json::array({element("badge", {{"anchors", "top-left"},
                                          {"pivot", {0, 1}},
                                          {"size", {200, 100}},
                                          {"anchoredPosition", {40, -40}}})}));
    // Screen rectangles have y down from the top left, so 40 canvas units below the top become 20
    // pixels at half scale.
    const Rect before = screenRectOf(at("UI/badge")).value();
    expectVec(before.min, {20, 20}, "on the reference screen");

    // At 1080 x 2340 the width decides and the scale is 1, so canvas units equal pixels. Had the
    // badge been placed from the centre, the extra height would push it away from the top.
    scene->setScreenSize({1080, 2340});
    frame();
    const Rect after = screenRectOf(at("UI/badge")).value();
    expectVec(after.min, {40, 40}, "on a tall screen");
    expectVec(after.size(), {200, 100}, "size on a tall screen");
}

TEST_F(UiLayout, AVerticalGroupStacksItsActiveChildrenWithPaddingAndSpacing) {
    json rows = json::array();
    // Only the first pair has to name its type; the element type of the list is deduced from it.
    for (const auto& [name, height] : {std::pair{"a", 50}, {"b", 60}, {"c", 70}})
        rows.push_back(element(name, {{"size", {10, height}}}));
    // Row b starts hidden, so it must add neither its height nor a spacing to the stack.
    rows[1]["active"] = false;
    canvas(json::array(
        {element("list", {{"anchors", "top-left"}, {"pivot", {0, 1}}, {"size", {300, 10}}},
                 json::array({{{"type", "VerticalLayoutGroup"},
                               {"padding", {10, 20, 30, 40}},
                               {"spacing", 5},
                               {"fitHeight", true}}}),
                 rows)}));
    // Lays the group out directly, without waiting for a frame.
    component<VerticalLayoutGroup>("UI/list").rebuild();

    // Group space: the pivot at its top-left corner, y up.
    EXPECT_FLOAT_EQ(component<RectTransform>("UI/list").size().y, 30 + 50 + 5 + 70 + 40);
    // The padding reads left, right, top, bottom: rows run from x = 10 to 300 - 20 = 280,
    // replacing their own width of 10, and the first one starts 30 below the top.
    const Rect a = inParent(component<RectTransform>("UI/list/a"));
    const Rect c = inParent(component<RectTransform>("UI/list/c"));
    expectVec(a.min, {10, -80}, "a min");
    expectVec(a.max, {280, -30}, "a max");
    // Row c follows a directly: its top is -80 - 5 = -85 and its bottom 70 lower.
    expectVec(c.min, {10, -155}, "c min");
    expectVec(c.max, {280, -85}, "c max");

    // Showing the hidden child makes room for it at the next layout.
    at("UI/list/b").setActive(true);
    // Row b now fills -85 to -145, so c starts after one more spacing, at -150.
    frame();
    expectVec(inParent(component<RectTransform>("UI/list/c")).max, {280, -150}, "c moved down");
}

// A layout is made again only after something it depends on changed; each such change
// must show at the next frame.
TEST_F(UiLayout, EachChangeALayoutDependsOnShowsAtTheNextFrame) {
    // The actions find their objects by path when they run, so they reach the scene built for
    // their own case and not the one that existed when the table was made.
    struct Case {
        const char* change;
        std::function<void()> make;
        float cTop;  // c's top edge in the group's space after the change
    };
    // Unchanged, c's top lies below a top padding of 10 and two rows of 50 with a spacing of 5
    // each: -(10 + 55 + 55) = -120. For the pivot case the fitted height is 10 + 3 * 50 + 2 * 5 =
    // 170, so the top edge is 85 above a centred pivot and c starts at 85 - 120 = -35.
    const Case cases[] = {
        {"nothing", [] {}, -120},
        {"a row grew",
         [this] {
             component<RectTransform>("UI/list/a").setSizeDelta({10, 80});
         },
         -150},
        {"a row moved by code goes back to its place",
         [this] {
             component<RectTransform>("UI/list/c").setAnchoredPosition({0, -500});
         },
         -120},
        {"rows reordered", [this] { at("UI/list/c").setSiblingIndex(0); }, -10},
        {"a row hidden", [this] { at("UI/list/a").setActive(false); }, -65},
        {"the group's pivot moved",
         [this] {
             component<RectTransform>("UI/list").setPivot({0, 0.5f});
         },
         85 - 120},
    };
    for (const Case& c : cases) {
        // Replaces the scene from the previous round, so changes do not add up from case to case.
        SetUp();
        json rows = json::array();
        for (const char* name : {"a", "b", "c"})
            rows.push_back(element(name, {{"size", {10, 50}}}));
        canvas(json::array(
            {element("list", {{"anchors", "top-left"}, {"pivot", {0, 1}}, {"size", {300, 10}}},
                     json::array({{{"type", "VerticalLayoutGroup"},
                                   {"padding", {0, 0, 10, 0}},
                                   {"spacing", 5},
                                   {"fitHeight", true}}}),
                     rows)}));
        // This frame settles the first layout; the one after the change then has nothing but that
        // change to react to.
        frame();
        c.make();
        frame();
        EXPECT_NEAR(inParent(component<RectTransform>("UI/list/c")).max.y, c.cTop, 1e-3f)
            << c.change;
    }
}

// The layout walks only what changed since it last looked; a change made while a panel
// was hidden (its rows rewritten behind it) must show when the panel shows again, and the
// parts of the interface nothing changed in stay where they were.
TEST_F(UiLayout, WhatChangedInAHiddenPanelIsLaidOutWhenItShows) {
    struct Case {
        const char* change;
        std::function<void()> make;
        float cTop;  // c's top edge in the group's space once the panel shows
    };
    // Row b starts hidden, so unchanged c sits at -(10 + 50 + 5) = -65. A new row of 50 put first
    // pushes it down by 55 to -120; a row a of 80 moves it to -95.
    const Case cases[] = {
        {"nothing", [] {}, -65},
        {"a row shown", [this] { at("UI/panel/list/b").setActive(true); }, -120},
        {"a row hidden", [this] { at("UI/panel/list/a").setActive(false); }, -10},
        {"a row grew",
         [this] {
             component<RectTransform>("UI/panel/list/a").setSizeDelta({10, 80});
         },
         -95},
        {"rows reordered", [this] { at("UI/panel/list/c").setSiblingIndex(0); }, -10},
        {"a row made",
         [this] {
             // An object made in code has no rectangle until one is added. Moving it to index 0
             // puts it ahead of a, which makes its height show in c's position.
             GameObject& row = scene->createObject("made", &at("UI/panel/list"));
             row.add<RectTransform>().setSizeDelta({10, 50});
             row.setSiblingIndex(0);
         },
         -120},
    };
    for (const Case& c : cases) {
        SetUp();
        json rows = json::array();
        for (const char* name : {"a", "b", "c"})
            rows.push_back(element(name, {{"size", {10, 50}}}));
        rows[1]["active"] = false;
        canvas(json::array(
            {element("panel", {{"anchors", "stretch"}, {"size", {0, 0}}}, json::array(),
                     json::array({element(
                         "list", {{"anchors", "top-left"}, {"pivot", {0, 1}}, {"size", {300, 10}}},
                         json::array({{{"type", "VerticalLayoutGroup"},
                                       {"padding", {0, 0, 10, 0}},
                                       {"spacing", 5},
                                       {"fitHeight", true}}}),
                         rows)})),
             element("hud", {{"anchors", "top-left"}, {"pivot", {0, 1}}, {"size", {100, 40}}})}));
        frame();
        // The hud shares the canvas with the panel but is touched by none of the cases, so its
        // position must come out the same.
        const Vec2 hudAt = at("UI/hud").localPosition();
        at("UI/panel").setActive(false);
        frame();
        c.make();
        // A frame passes while the change is still hidden. A layout pass that dropped the change
        // here would leave c in its old place once the panel shows.
        frame();
        at("UI/panel").setActive(true);
        frame();
        EXPECT_NEAR(inParent(component<RectTransform>("UI/panel/list/c")).max.y, c.cTop, 1e-3f)
            << c.change;
        expectVec(at("UI/hud").localPosition(), hudAt, c.change);
    }
}

// Rectangles and groups added in code are laid out as those read from a file are: a
// group added to a list stacks the rows made in code at the next frame.
TEST_F(UiLayout, PartsAddedInCodeTakePartInTheLayout) {
    canvas(json::array(
        {element("list", {{"anchors", "top-left"}, {"pivot", {0, 1}}, {"size", {300, 400}}})}));
    GameObject& list = at("UI/list");
    // The group is added before it has any rows, so it must also pick up children that arrive
    // later.
    auto& group = list.add<VerticalLayoutGroup>();
    group.spacing = 10;
    for (const char* name : {"a", "b"}) {
        GameObject& row = scene->createObject(name, &list);
        row.add<RectTransform>().setSizeDelta({10, 50});
        // The rectangle must be found for the object immediately, before any frame has run.
        EXPECT_EQ(rectOf(row), row.get<RectTransform>()) << name;
    }
    frame();
    // Without padding the rows take the full width of 300, and the first starts at the pivot in
    // the top left corner. The second starts at -(50 + 10) = -60.
    expectVec(inParent(component<RectTransform>("UI/list/a")).max, {300, 0}, "a top");
    expectVec(inParent(component<RectTransform>("UI/list/b")).max, {300, -60}, "b top");
}

TEST_F(UiLayout, TheSafeAreaSetsOnlyTheVerticalAnchors) {
    canvas(json::array(
        {element("safe", {{"anchorMin", {0.1f, 0}}, {"anchorMax", {0.9f, 1}}, {"size", {0, 0}}},
                 json::array({{{"type", "SafeArea"}}}))}));
    // The horizontal anchors 0.1 and 0.9 differ from the screen's edges on purpose: overwriting
    // them with 0 and 1 would show.
    auto& rect = component<RectTransform>("UI/safe");
    expectVec(rect.anchorMin(), {0.1f, 0}, "the whole screen on a desktop");
    expectVec(rect.anchorMax(), {0.9f, 1}, "the whole screen on a desktop");

    // A notch of 80 pixels at the top and a bar of 48 at the bottom.
    UiSystem::of(*scene).setSafeArea(ScreenArea{0, 48, 540, 960 - 48 - 80});
    frame();
    expectVec(rect.anchorMin(), {0.1f, 48.0f / 960}, "bottom");
    expectVec(rect.anchorMax(), {0.9f, 880.0f / 960}, "top");
    // The optional is checked first because the next line dereferences it.
    ASSERT_TRUE(component<SafeArea>("UI/safe").lastSafeArea.has_value());
    EXPECT_EQ(component<SafeArea>("UI/safe").lastSafeArea->y, 48);
}
