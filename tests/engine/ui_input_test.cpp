#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_system.hpp"
#include "support/allocation_count.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace uitest;

// Hit testing and buttons: who gets a press, and when it is a click.
class UiHits : public UiScene {
  protected:
    // Two overlapping buttons, "low" under "high"; "low" has a plain picture inside it, and
    // a modal layer (a dimmed background and a dialog button) waits hidden above them.
    void SetUp() override {
        UiScene::SetUp();
        json modal = element("modal", {{"anchors", "stretch"}, {"size", {0, 0}}},
                             json::array({{{"type", "Image"}, {"color", "#00000099"}}}));
        modal["active"] = false;
        modal["children"] = json::array(
            {box("dialog", {300, 200}, {0, -600}, json::array({{{"type", "Button"}}}))});
        canvas(json::array({
            box("low", {400, 400}, {-100, 0}, json::array({{{"type", "Button"}}}),
                json::array({box("picture", {100, 100}, {-100, 100})})),
            box("high", {400, 400}, {200, 0}, json::array({{{"type", "Button"}}})),
            modal,
        }));
        for (const char* name : {"low", "high", "modal/dialog"}) {
            component<Button>(std::string("UI/") + name).addClick([this, name] {
                clicks.push_back(name);
            });
        }
    }
    std::vector<std::string> clicks;
};

TEST_F(UiHits, APressGoesToTheTopMostElementUnderThePointer) {
    const struct {
        Vec2 canvasPoint;
        const char* clicked;  // nullptr: the world's
    } cases[] = {
        {{50, 0}, "high"},     // both: the later sibling lies on top
        {{-250, 0}, "low"},    // only the lower one
        {{-200, 100}, "low"},  // its picture, which passes the press to its button
        {{350, 0}, "high"},   {{0, 600}, nullptr},  // nothing there
    };
    for (const auto& c : cases) {
        clicks.clear();
        press(toScreen(c.canvasPoint));
        EXPECT_EQ(scene->input().pointerCapturedByUi, c.clicked != nullptr) << c.canvasPoint.x;
        release();
        EXPECT_EQ(clicks,
                  c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{})
            << c.canvasPoint.x << ", " << c.canvasPoint.y;
    }
}

TEST_F(UiHits, AnOpenModalLayerSwallowsPressesMeantForWhatLiesBelow) {
    at("UI/modal").setActive(true);
    tap(toScreen({50, 0}));
    tap(toScreen({-250, 0}));
    EXPECT_TRUE(clicks.empty());
    // It still counts as a press on interface, so the world does not see a tap either.
    press(toScreen({0, 600}));
    EXPECT_TRUE(scene->input().pointerCapturedByUi);
    release();

    tap(toScreen({0, -600}));
    EXPECT_EQ(clicks, std::vector<std::string>{"modal/dialog"});
}

TEST_F(UiHits, AClickIsAPressReleasedOverTheSameButton) {
    press(toScreen({-250, 0}));
    moveTo(toScreen({0, 600}));
    release();
    press(toScreen({0, 600}));
    moveTo(toScreen({-250, 0}));
    release();
    press(toScreen({-250, 0}));
    moveTo(toScreen({50, 0}));  // onto the other button
    release();
    EXPECT_TRUE(clicks.empty());

    press(toScreen({-250, 0}));
    moveTo(toScreen({-260, 10}));
    release();
    EXPECT_EQ(clicks, std::vector<std::string>{"low"});
}

TEST_F(UiHits, ANonInteractableButtonLooksDimmedAndTakesThePressWithoutClicking) {
    auto& high = component<Button>("UI/high");
    high.setInteractable(false);
    EXPECT_EQ(high.targetGraphic()->tint(), high.disabledColor);
    tap(toScreen({50, 0}));  // over both: the dimmed one still lies on top
    EXPECT_FALSE(high.click());
    EXPECT_TRUE(clicks.empty());

    high.setInteractable(true);
    EXPECT_EQ(high.targetGraphic()->tint(), high.normalColor);
    press(toScreen({50, 0}));
    EXPECT_EQ(high.targetGraphic()->tint(), high.pressedColor);
    release();
    EXPECT_EQ(clicks, std::vector<std::string>{"high"});
}

TEST_F(UiHits, RemovingAllClickActionsLeavesNone) {
    auto& low = component<Button>("UI/low");
    low.addClick([this] { clicks.push_back("second"); });
    ASSERT_EQ(low.clickCount(), 2u);
    low.removeAllClicks();
    EXPECT_EQ(low.clickCount(), 0u);
    tap(toScreen({-250, 0}));
    EXPECT_TRUE(low.click());
    EXPECT_TRUE(clicks.empty());
}

// A tap runs the actions its button had from a list kept from tap to tap: a button that
// was clicked before clicks without the heap, also when its action rewires it and clicks
// another button on the way.
TEST_F(UiHits, AButtonClickedBeforeClicksWithoutTheHeap) {
    struct Wiring {
        Button& low;
        Button& high;
        std::vector<std::string>& clicks;
        std::function<void()> rewired;
    } w{component<Button>("UI/low"), component<Button>("UI/high"), clicks, {}};
    // Each action holds one pointer, as small as the game's: copying it needs no heap.
    w.rewired = [wp = &w] {
        wp->clicks.push_back("low");
        wp->high.click();
        wp->low.removeAllClicks();
        wp->low.addClick(wp->rewired);
    };
    w.low.removeAllClicks();
    w.low.addClick(w.rewired);
    clicks.reserve(16);
    ASSERT_TRUE(w.low.click());
    clicks.clear();
    const std::uint64_t before = test_support::allocationsOnThisThread();
    EXPECT_TRUE(w.low.click());
    EXPECT_TRUE(w.low.click());
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(clicks, (std::vector<std::string>{"low", "high", "low", "high"}));
    EXPECT_EQ(w.low.clickCount(), 1u);
}

TEST_F(UiHits, AClickActionMayRewireItsOwnButton) {
    // As a reused dialog does: the click replaces the button's actions for the next time.
    auto& low = component<Button>("UI/low");
    low.removeAllClicks();
    low.addClick([this, &low] {
        clicks.push_back("first");
        low.removeAllClicks();
        low.addClick([this] { clicks.push_back("next"); });
    });
    low.click();
    low.click();
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "next"}));
}
