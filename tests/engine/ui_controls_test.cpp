/*
 * Works interface controls as a player does, with taps, drags, wheel steps, keys and typed text,
 * and checks the state they end up in. Each scene test builds a small canvas from JSON through the
 * UiScene fixture and looks its parts up by path. Pointer positions are mostly given in canvas
 * units from the centre, with y upwards, and toScreen converts them. Tests that put wheel steps or
 * text into the scene's input call frame before they read the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace uitest;

// Adds nothing to the fixture; it only gives these tests a suite of their own.
class UiControls : public UiScene {};

TEST_F(UiControls, SettingAToggleWithoutNotifyingRunsNoAction) {
    canvas(json::array(
        {box("toggle", {160, 80}, {0, 0}, json::array({{{"type", "Toggle"}, {"isOn", false}}}),
             json::array({box("on", {60, 60}, {40, 0}), box("off", {60, 60}, {-40, 0})}))}));
    auto& toggle = component<Toggle>("UI/toggle");
    std::vector<bool> changes;
    toggle.addChange([&](bool on) { changes.push_back(on); });
    EXPECT_FALSE(at("UI/toggle/on").activeSelf());
    EXPECT_TRUE(at("UI/toggle/off").activeSelf());

    // Leaves out the actions only: the on and off children must still switch, or the picture would
    // disagree with the value.
    toggle.setIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(at("UI/toggle/on").activeSelf());
    EXPECT_FALSE(at("UI/toggle/off").activeSelf());
    toggle.setIsOn(true);  // no change, no action
    EXPECT_TRUE(changes.empty());

    // The toggle is on, so the tap turns it off and the call turns it on again, which records
    // false and then true.
    tap(toScreen({0, 0}));
    toggle.setIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    // With the actions gone the tap still flips the toggle, but the list keeps its two entries.
    toggle.removeAllChanges();
    tap(toScreen({0, 0}));
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_FALSE(toggle.isOn());
}

TEST_F(UiControls, ASliderKeepsItsValueWithinItsRange) {
    canvas(json::array(
        {box("slider", {400, 60}, {0, 0}, json::array({{{"type", "Slider"}}}),
             json::array({element("fill_area", {{"anchors", "stretch"}, {"size", {0, 0}}},
                                  json::array(), json::array({box("fill", {0, 0}, {0, 0})}))}))}));
    auto& slider = component<Slider>("UI/slider");
    // Besides plain clamping, 3.6 rounds to the whole number 4, 12.4 ends at the maximum of 10,
    // and a NaN falls back to the minimum.
    const struct {
        float min, max, set, expected;
        bool whole;
    } cases[] = {
        {0, 1, 0.25f, 0.25f, false},
        {0, 1, -3, 0, false},
        {0, 1, 7, 1, false},
        {10, 20, 15, 15, false},
        {10, 20, 5, 10, false},
        {-5, 5, 9, 5, false},
        {0, 10, 3.6f, 4, true},
        {0, 10, 12.4f, 10, true},
        {0, 1, std::numeric_limits<float>::quiet_NaN(), 0, false},
    };
    for (const auto& c : cases) {
        // The limits change one at a time, so on the way from 0..1 to 10..20 the minimum is
        // briefly 10 while the maximum is still 1. Only the value set after both is checked.
        slider.setMinValue(c.min);
        slider.setMaxValue(c.max);
        slider.setWholeNumbers(c.whole);
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.set << " in " << c.min << ".." << c.max;
        // The fill is stretched by its right anchor, which must equal the value's share of the
        // range: 15 in 10..20 gives 0.5.
        EXPECT_FLOAT_EQ(component<RectTransform>("UI/slider/fill_area/fill").anchorMax().x,
                        slider.normalizedValue());
    }

    // A range moved below the value takes it along, and says so.
    slider.setWholeNumbers(false);
    slider.setMinValue(0);
    slider.setMaxValue(100);
    slider.setValue(80);
    std::vector<float> changes;
    slider.addChange([&](float v) { changes.push_back(v); });
    slider.setMaxValue(50);
    EXPECT_FLOAT_EQ(slider.value(), 50);
    // Moves the value without adding a second entry, so the list holds only the 50 from the
    // lowered maximum.
    slider.setValueWithoutNotify(10);
    EXPECT_EQ(changes, std::vector<float>{50});

    // Dragging follows the pointer across the track and stops at its ends.
    press(toScreen({-100, 0}));  // a quarter of the way along
    // The track is 400 units wide and starts at -200, so -100 is 100 / 400 of the way, and a
    // quarter of 0..50 is 12.5.
    EXPECT_NEAR(slider.value(), 12.5f, 0.2f);
    // The pointer is still held, so the drag goes on far outside the slider.
    moveTo(toScreen({900, 0}));
    EXPECT_FLOAT_EQ(slider.value(), 50);
    moveTo(toScreen({-900, 0}));
    EXPECT_FLOAT_EQ(slider.value(), 0);
    release();
}

// A scroll view 400 units high over 20 rows of 100 with a button in the first row.
class UiScroll : public UiScene {
  protected:
    void SetUp() override {
        UiScene::SetUp();
        json rows = json::array();
        for (int i = 0; i < 20; ++i)
            rows.push_back(element("row" + std::to_string(i), {{"size", {0, 100}}},
                                   json::array({{{"type", "Image"}}})));
        rows[0]["children"] =
            json::array({box("button", {100, 80}, {0, 0}, json::array({{{"type", "Button"}}}))});
        // The scroll view, the mask and the layout sit on three nested objects. The layout fits
        // the content's height to its rows, 20 * 100 = 2000 units, and the pivot at the top edge
        // makes it grow downwards from there.
        canvas(json::array({box(
            "scroll", {600, 400}, {0, 0}, json::array({{{"type", "ScrollRect"}}}),
            json::array({element(
                "Viewport", {{"anchors", "stretch"}, {"size", {0, 0}}},
                json::array({{{"type", "RectMask"}}}),
                json::array({element(
                    "Content", {{"anchors", "top-stretch"}, {"pivot", {0.5, 1}}, {"size", {0, 0}}},
                    json::array({{{"type", "VerticalLayoutGroup"}, {"fitHeight", true}}}),
                    rows)}))}))}));
        component<Button>("UI/scroll/Viewport/Content/row0/button").addClick([this] { ++clicks; });
    }

    ScrollRect& scroll() { return component<ScrollRect>("UI/scroll"); }

    // The content covers the viewport and goes no further than its ends.
    ::testing::AssertionResult inBounds() {
        // The content's top may not sink below the view's top, nor its bottom rise above the
        // view's bottom, give or take a rounding error. This suits only content at least as high
        // as the view: 300 units in a view of 400 would fail at one end or the other.
        const Rect c = scroll().contentBounds();
        const Rect view = scroll().viewport()->rect();
        if (c.max.y + 1e-3f < view.max.y || c.min.y > view.min.y + 1e-3f)
            return ::testing::AssertionFailure() << "content " << c.min.y << ".." << c.max.y
                                                 << " in " << view.min.y << ".." << view.max.y;
        return ::testing::AssertionSuccess();
    }

    int clicks = 0;
};

TEST_F(UiScroll, TheContentStaysWithinItsBoundsUnderDragsFlingsAndTheWheel) {
    EXPECT_FLOAT_EQ(scroll().contentBounds().size().y, 2000);
    ASSERT_TRUE(inBounds());
    // Position 1 is the top of the list and 0 the bottom.
    EXPECT_FLOAT_EQ(scroll().verticalNormalizedPosition(), 1);

    // Pulled down past the top: it stays at the top.
    press(toScreen({0, 0}));
    for (int i = 1; i <= 10; ++i) {
        moveTo(toScreen({0, -60.0f * i}));
        EXPECT_TRUE(inBounds()) << "pulling down, step " << i;
    }
    release();
    EXPECT_FLOAT_EQ(scroll().verticalNormalizedPosition(), 1);

    // A fast fling up carries on after the release and stops at the bottom end.
    press(toScreen({0, -150}));
    // The pointer travels 600 units, but the content has 2000 - 400 = 1600 to go. Coasting after
    // the release has to cover the rest.
    for (int i = 1; i <= 6; ++i) moveTo(toScreen({0, -150.0f + 100.0f * i}));
    release();
    EXPECT_GT(scroll().velocity().y, 0.0f);
    for (int i = 0; i < 240; ++i) {
        frame();
        ASSERT_TRUE(inBounds()) << "coasting, frame " << i;
    }
    EXPECT_FLOAT_EQ(scroll().verticalNormalizedPosition(), 0);
    // The speed has to be dropped at the end, not merely held back by the limit.
    EXPECT_EQ(scroll().velocity(), Vec2{});

    // Wheel steps away from the user go back up, and stop at the top too.
    scene->input().pointerPosition = toScreen({0, 0});
    // Going back over 1600 units in 30 steps takes an average of at least 54 units a step.
    for (int i = 0; i < 30; ++i) {
        scene->input().wheel = 1;
        frame();
        ASSERT_TRUE(inBounds()) << "wheel step " << i;
    }
    EXPECT_FLOAT_EQ(scroll().verticalNormalizedPosition(), 1);
}

TEST_F(UiScroll, ContentShorterThanTheViewportStaysAtTheTop) {
    // Leaves three rows, 300 units in a view of 400, so there is nothing to scroll.
    for (int i = 3; i < 20; ++i)
        at("UI/scroll/Viewport/Content/row" + std::to_string(i)).setActive(false);
    // Lets the layout fit the content to the remaining rows before the drag begins.
    frame();
    press(toScreen({0, 0}));
    moveTo(toScreen({0, 150}));
    release();
    frame();
    const Rect c = scroll().contentBounds();
    EXPECT_FLOAT_EQ(c.max.y, scroll().viewport()->rect().max.y);
    EXPECT_FLOAT_EQ(c.size().y, 300);
}

TEST_F(UiScroll, ADragThatStartsOnAButtonScrollsInsteadOfClicking) {
    const Vec2 button = centerOf("UI/scroll/Viewport/Content/row0/button");
    press(button);
    // These are screen positions, where y grows downwards, so the pointer moves up and pulls the
    // list with it. The press then belongs to the scroll view and the button gets no click.
    moveTo(button + Vec2{0, -40});
    moveTo(button + Vec2{0, -80});
    release();
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(scroll().verticalNormalizedPosition(), 1);

    // Back at the top, a tap without movement must click, which shows that the button does work
    // inside a scroll view.
    scroll().setVerticalNormalizedPosition(1);
    frame();
    tap(centerOf("UI/scroll/Viewport/Content/row0/button"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScroll, RowsOutsideTheViewportTakeNoPresses) {
    // Row 5 lies below the viewport's bottom edge: a press there is not the list's.
    const auto row = screenRectOf(at("UI/scroll/Viewport/Content/row5"));
    // The row has a place on the screen even though the mask hides it: it spans 500 to 600 units
    // below the top of a view only 400 high.
    ASSERT_TRUE(row.has_value());
    press(row->center());
    EXPECT_FALSE(scene->input().pointerCapturedByUi);
    release();
}

TEST_F(UiControls, ATextFieldTakesTypedTextWhileItHasTheFocus) {
    canvas(json::array({box("field", {600, 100}, {0, 0},
                            json::array({{{"type", "InputField"}, {"characterLimit", 6}}}),
                            json::array({element("text", {{"anchors", "stretch"}, {"size", {0, 0}}},
                                                 json::array({{{"type", "Text"}}}))}))}));
    auto& field = component<InputField>("UI/field");
    std::vector<std::string> submitted;
    field.addSubmit([&](const std::string& t) { submitted.push_back(t); });
    engine::Input& in = scene->input();

    in.text = "lost";  // typed before the field had the focus
    frame();
    EXPECT_EQ(field.text(), "");
    tap(toScreen({0, 0}));
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(in.textInputWanted);

    // Two characters, and the next five would make seven. The limit cuts off the last one and
    // keeps the rest, instead of refusing the whole input.
    in.text = "Añ";
    frame();
    in.text = "oñito";  // over the limit of six characters
    frame();
    EXPECT_EQ(field.text(), "Añoñit");
    in.textBackspaces = 2;  // whole characters, not bytes
    frame();
    EXPECT_EQ(field.text(), "Añoñ");
    // Submitting hands the text to the actions, ends the focus and withdraws the request for text
    // input.
    in.textSubmitted = true;
    frame();
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(in.textInputWanted);
    EXPECT_EQ(submitted, std::vector<std::string>{"Añoñ"});

    // Hidden and shown again, the field keeps its text; a tap elsewhere ends editing.
    at("UI/field").setActive(false);
    frame();
    at("UI/field").setActive(true);
    EXPECT_EQ(field.text(), "Añoñ");
    tap(toScreen({0, 0}));
    EXPECT_TRUE(field.isFocused());
    // The field is 100 units high around the centre, so this tap lands well outside it.
    tap(toScreen({0, 700}));
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(component<Text>("UI/field/text").text(), "Añoñ");
}

TEST(Utf8, CountsCutsAndPopsWholeCharacters) {
    const std::string s = "pez ñandú 🐙";
    // Eleven characters take 16 bytes here: ñ and ú need two each and the octopus four.
    EXPECT_EQ(utf8Length(s), 11u);
    EXPECT_EQ(utf8Prefix(s, 6), "pez ña");
    std::string t = s;
    // Removes the octopus, the space and the ú. Asking for more characters than are left, as with
    // 20 below, empties the string.
    utf8PopBack(t, 3);
    EXPECT_EQ(t, "pez ñand");
    utf8PopBack(t, 20);
    EXPECT_EQ(t, "");
}

// The joystick's play area covers the screen below a button.
class UiJoystick : public UiScene {
  protected:
    void SetUp() override {
        UiScene::SetUp();
        // The stick stretches over the whole canvas, and the button lies above it as a later
        // sibling, so a press there goes to the button.
        canvas(json::array({
            element("stick", {{"anchors", "stretch"}, {"size", {0, 0}}},
                    json::array({{{"type", "Joystick"}, {"radius", 100}}}),
                    json::array({box("base", {200, 200}, {0, 0}, json::array(),
                                     json::array({box("knob", {80, 80}, {0, 0})}))})),
            box("button", {200, 200}, {300, 700}, json::array({{{"type", "Button"}}})),
        }));
    }
    Joystick& stick() { return component<Joystick>("UI/stick"); }
};

TEST_F(UiJoystick, DirectionsNeverExceedLengthOne) {
    // Away from the centre, so the cases show that the direction is measured from where the press
    // went down.
    const Vec2 origin{-200, -300};
    press(toScreen(origin));
    EXPECT_TRUE(stick().isHeld());
    EXPECT_TRUE(at("UI/stick/base").activeSelf());
    const struct {
        Vec2 offset;  // canvas units from where the press went down
        Vec2 expected;
    } cases[] = {
        {{0, 0}, {0, 0}},   {{50, 0}, {0.5f, 0}},       {{0, -100}, {0, -1}},
        {{300, 0}, {1, 0}}, {{-60, 80}, {-0.6f, 0.8f}}, {{300, 400}, {0.6f, 0.8f}},
    };
    // The direction is the offset divided by the radius of 100 and cut to length 1. {-60, 80} is
    // exactly 100 long and gives {-0.6, 0.8}; {300, 400} is 500 long and is shortened to {0.6,
    // 0.8}.
    for (const auto& c : cases) {
        moveTo(toScreen(origin + c.offset));
        EXPECT_NEAR(stick().direction().x, c.expected.x, 0.02f) << c.offset.x << ", " << c.offset.y;
        EXPECT_NEAR(stick().direction().y, c.expected.y, 0.02f) << c.offset.x << ", " << c.offset.y;
    }
    // All round and far out, with the keyboard pushing too.
    scene->input().keyboardAxes = {1, 1};
    // The reaches lie inside, on and beyond the radius. The keys alone have a length of about
    // 1.41, so the limit has to hold for the combined direction, not just for the drag.
    for (int angle = 0; angle < 360; angle += 15)
        for (const float reach : {20.0f, 99.0f, 100.0f, 170.0f, 900.0f}) {
            moveTo(toScreen(origin + rotate({reach, 0}, static_cast<float>(angle))));
            EXPECT_LE(stick().direction().length(), 1.0f + 1e-5f) << angle << " " << reach;
            EXPECT_LE(stick().dragDirection().length(), 1.0f + 1e-5f) << angle << " " << reach;
        }
    // Cleared first, because the keys would otherwise still give a direction after the release.
    scene->input().keyboardAxes = {};
    release();
    EXPECT_FALSE(stick().isHeld());
    EXPECT_EQ(stick().direction(), Vec2{});
    EXPECT_FALSE(at("UI/stick/base").activeSelf());
}

TEST_F(UiJoystick, APressOnInterfaceIsNoJoystickDrag) {
    press(toScreen({300, 700}));
    // The press began on the button and stays with it, even when the pointer moves into the open
    // play area.
    moveTo(toScreen({0, 0}));
    EXPECT_TRUE(scene->input().pointerCapturedByUi);
    EXPECT_FALSE(stick().isHeld());
    EXPECT_EQ(stick().direction(), Vec2{});
    release();
    // The keyboard alone still steers.
    scene->input().keyboardAxes = {0, -1};
    // No frame runs after the keys are set, so direction has to read them at the moment of the
    // call.
    EXPECT_EQ(stick().direction(), (Vec2{0, -1}));
}
