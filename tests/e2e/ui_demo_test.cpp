/*
 * Plays the scene named "demo" through a headless host, feeding it taps and drags and checking how
 * the interface answers. The tests find objects by path, turn them into screen points, and press
 * there, so a pointer lands wherever the layout put the object. The panel pauses the clock and
 * starts hidden, so a test that aims at something inside it opens it first and lets 0.6 seconds
 * pass. Presses are also checked against the joystick, which must stay idle when the interface
 * takes the pointer.
 */
#include <gtest/gtest.h>

#include "support/headless_options.hpp"

#include "support/temp_dir.hpp"

#include <filesystem>
#include <string>

#include "app/game_host.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"

namespace fs = std::filesystem;
using engine::Vec2;

namespace {

class DemoUi : public ::testing::Test {
  protected:
    // A failed ASSERT here makes gtest skip the test body, so no test goes on with a host that did
    // not start.
    void SetUp() override {
        app::HostOptions o = test_support::headlessOptions(saves.path());
        o.sceneName = "demo";
        host = std::make_unique<app::GameHost>(o);
        ASSERT_TRUE(host->start()) << host->error();
        host->frames(2);
    }

    // ASSERT cannot be used in a function that returns a value, so a missing path is recorded as a
    // failure and the scene root stands in, which lets the caller carry on without a null
    // reference.
    engine::GameObject& at(const std::string& path) {
        engine::GameObject* obj = host->scene().find(path);
        EXPECT_NE(obj, nullptr) << path;
        return obj ? *obj : host->scene().sceneRoot();
    }

    Vec2 centerOf(const std::string& path) {
        const auto c = engine::screenCenterOf(at(path));
        EXPECT_TRUE(c.has_value()) << path;
        return c.value_or(Vec2{});
    }

    // A press at `from`, moved to `to` over a few frames, held, then released.
    void drag(Vec2 from, Vec2 to, int holdFrames = 1) {
        // Writes the scene's input directly and gives the press a frame of its own at `from`, so
        // the drag has a starting point before the pointer moves.
        engine::Input& in = host->scene().input();
        in.pointerPosition = from;
        in.pointerDown = in.pointerHeld = true;
        host->frames(1);
        for (int i = 1; i <= 4; ++i) {
            // The float divisor matters, since integer division would give 0 until the last step.
            // From x 150 to 250 the pointer visits 175, 200, 225 and 250.
            in.pointerPosition = engine::lerp(from, to, i / 4.0f);
            host->frames(1);
        }
        host->frames(holdFrames);
        in.pointerHeld = false;
        in.pointerUp = true;
        host->frames(1);
    }

    // Declared before the host, so it goes after the host that saves into it.
    const test_support::ScopedTempDir saves{"squid-e2e-ui"};
    std::unique_ptr<app::GameHost> host;
};

TEST_F(DemoUi, TheButtonOpensThePanelOverADimmedBackgroundThatSwallowsTaps) {
    engine::GameObject& panel = at("UI/layer_panel/panel");
    engine::GameObject& dimmed = at("UI/bg");
    ASSERT_FALSE(panel.activeInHierarchy());

    host->tap(centerOf("UI/hud/open"));
    EXPECT_TRUE(panel.activeInHierarchy());
    EXPECT_TRUE(dimmed.activeInHierarchy());
    EXPECT_EQ(host->scene().clock().timeScale, 0.0f);
    host->advance(0.6f);  // the pop plays on real time although the game is paused
    EXPECT_NEAR(panel.localScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(host->saveScreenshot(host->saveDir() / "panel.png"));

    // The open button lies under the dimmed background now: its tap opens nothing and is no
    // joystick press either.
    host->tap(centerOf("UI/hud/open"));
    EXPECT_TRUE(panel.activeInHierarchy());
    EXPECT_FALSE(engine::Joystick::find(host->scene())->isHeld());

    host->tap(centerOf("UI/layer_panel/panel/close"));
    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_FALSE(dimmed.activeInHierarchy());
    EXPECT_EQ(host->scene().clock().timeScale, 1.0f);
}

TEST_F(DemoUi, TheListHoldsThirtyRowsThatScrollWithinTheirBoundsAndTakeTaps) {
    host->tap(centerOf("UI/hud/open"));
    // The panel's scale is still changing while it pops open, so points taken before it settles
    // could miss the rows.
    host->advance(0.6f);
    engine::GameObject& content = at("UI/layer_panel/panel/scroll/Viewport/Content");
    EXPECT_EQ(content.childCount(), 30u);
    auto* scroll = at("UI/layer_panel/panel/scroll").get<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // A position of 1 is the top of the list and 0 its end.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

    // A tap on the first row's button counts a catch.
    host->tap(centerOf("UI/layer_panel/panel/scroll/Viewport/Content/row1/add"));
    EXPECT_EQ(
        at("UI/layer_panel/panel/scroll/Viewport/Content/row1/count").get<engine::Text>()->text(),
        "x1");

    // Dragging up twice the screen's height runs into the list's end and stops there.
    const Vec2 middle = centerOf("UI/layer_panel/panel/scroll");
    // Each drag covers 450 units upward, because screen y grows downward; the three add up to
    // 1350.
    drag(middle + Vec2{0, 200}, middle - Vec2{0, 250});
    drag(middle + Vec2{0, 200}, middle - Vec2{0, 250});
    drag(middle + Vec2{0, 200}, middle - Vec2{0, 250});
    host->advance(1.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    const auto last =
        engine::screenRectOf(at("UI/layer_panel/panel/scroll/Viewport/Content/row30"));
    const auto view = engine::screenRectOf(at("UI/layer_panel/panel/scroll/Viewport"));
    // Both rectangles are optional, so this guards the dereferences below.
    ASSERT_TRUE(last && view);
    // Row 30 must lie wholly inside the viewport, with half a unit of slack at the lower edge for
    // rounding.
    EXPECT_GE(last->min.y, view->min.y);
    EXPECT_LE(last->max.y, view->max.y + 0.5f);
    EXPECT_TRUE(host->saveScreenshot(host->saveDir() / "scrolled.png"));
}

TEST_F(DemoUi, ADragOnThePlayAreaSteersTheBodyAndAPressOnTheHudDoesNot) {
    engine::GameObject& squid = at("Squid");
    host->advance(0.5f);
    const Vec2 start = squid.position();
    // Left of the open button, below the card: play area.
    drag({150, 600}, {250, 600}, 90);
    EXPECT_GT(squid.position().x, start.x + 1.0f);

    auto* joystick = engine::Joystick::find(host->scene());
    ASSERT_NE(joystick, nullptr);
    engine::Input& in = host->scene().input();
    in.pointerPosition = centerOf("UI/hud/open");
    in.pointerDown = in.pointerHeld = true;
    host->frames(1);
    // The pointer leaves the button while still held. Where the press began decides who owns it,
    // so the joystick must stay idle even off the button.
    in.pointerPosition -= Vec2{100, 0};
    host->frames(1);
    EXPECT_TRUE(in.pointerCapturedByUi);
    EXPECT_FALSE(joystick->isHeld());
    EXPECT_EQ(joystick->direction(), Vec2{});
    in.pointerHeld = false;
    in.pointerUp = true;
    host->frames(1);
}

}  // namespace
