#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "avatar/curved_line_point.hpp"
#include "avatar/curved_line_renderer.hpp"
#include "avatar/line_smoother.hpp"
#include "avatar/register_avatar.hpp"
#include "engine/game_object.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/scene.hpp"
#include "support/allocation_count.hpp"

using avatar::CurvedLineRenderer;
using avatar::LineSmoother;
using engine::GameObject;
using engine::Vec2;
using nlohmann::json;

namespace {

void expectPoints(std::span<const Vec2> actual, const std::vector<Vec2>& expected,
                  const std::string& what) {
    // A differing size ends this helper before the loop could index past the shorter list; the
    // calling test itself goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << what << ", point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << what << ", point " << i;
    }
}

}  // namespace

TEST(LineSmoother, InsertsPointsOnlyBetweenPairsAtLeastTwoSegmentsApart) {
    struct Case {
        const char* name;
        std::vector<Vec2> input;
        float segmentSize;
        std::vector<Vec2> expected;
    };
    // A pair yields floor(distance / spacing) segments and one inserted point fewer than that, so
    // a pair needs at least two segments to gain a point. The last two cases divide by zero: 1 / 0
    // is infinite and 0 / 0 is not a number, and neither may reach a loop count.
    const Case cases[] = {
        {"0.25 apart: floor(1.67) = 1 segment, nothing inserted",
         {{0, 0}, {0.25f, 0}},
         0.15f,
         {{0, 0}, {0.25f, 0}}},
        {"0.5 apart: floor(3.33) = 3 segments, points at 1/3 and 2/3",
         {{0, 0}, {0.5f, 0}},
         0.15f,
         {{0, 0}, {0.5f / 3, 0}, {1.0f / 3, 0}, {0.5f, 0}}},
        {"0.4 apart: 2 segments, one point halfway",
         {{0, 0}, {0, -0.4f}},
         0.15f,
         {{0, 0}, {0, -0.2f}, {0, -0.4f}}},
        {"exactly twice the spacing apart",
         {{0, 0}, {0.5f, 0}},
         0.25f,
         {{0, 0}, {0.25f, 0}, {0.5f, 0}}},
        {"one point", {{1, 2}}, 0.15f, {{1, 2}}},
        {"none", {}, 0.15f, {}},
        {"no spacing: an infinite quotient inserts nothing",
         {{0, 0}, {1, 0}},
         0.0f,
         {{0, 0}, {1, 0}}},
        {"the same point twice with no spacing", {{1, 1}, {1, 1}}, 0.0f, {{1, 1}, {1, 1}}},
    };
    for (const Case& c : cases)
        expectPoints(LineSmoother::SmoothLine(c.input, c.segmentSize), c.expected, c.name);
}

// Around a bend the inserted points follow curves whose tangents are the mean of the two
// neighbouring slopes (the end keys take their one slope), so the line bulges past the
// corner instead of cutting it.
TEST(LineSmoother, ABendIsRoundedByCurvesThroughEveryPoint) {
    const std::vector<Vec2> bend{{0, 0}, {1, 0}, {1, -1}};
    const auto out = LineSmoother::SmoothLine(bend, 0.25f);
    // Each side is 1 long, and 1 / 0.25 makes 4 segments, so 3 points go into each: 3 + 2 * 3 = 9.
    // The given points therefore sit at 0, 4 and 8.
    ASSERT_EQ(out.size(), 9u) << "three inserted between each pair";
    EXPECT_EQ(out[0], bend[0]);
    EXPECT_EQ(out[4], bend[1]);
    EXPECT_EQ(out[8], bend[2]);
    // t = 0.5: x runs 0 -> 1 with tangents 1 and 0.5, y runs 0 -> 0 with tangents 0 and -0.5.
    EXPECT_NEAR(out[2].x, 0.5625f, 1e-5f);
    // Halfway, a cubic Hermite curve gives the mean of the ends plus an eighth of the difference
    // of the tangents: x = 0.5 + (1 - 0.5) / 8 = 0.5625 and y = 0 + (0 + 0.5) / 8 = 0.0625.
    EXPECT_NEAR(out[2].y, 0.0625f, 1e-5f);
}

TEST(LineSmoother, ASmootherReusedForAnotherLineGivesWhatAFreshOneGives) {
    LineSmoother smoother;
    std::vector<Vec2> out;
    // The first line is longer than the second, so points left over in the smoother or in the
    // output would show up in the second result.
    smoother.smoothLine(std::vector<Vec2>{{0, 0}, {2, 1}, {3, -1}, {5, 0}}, 0.3f, out);
    const std::vector<Vec2> second{{0, 0}, {0, -0.4f}, {0.3f, -0.7f}};
    smoother.smoothLine(second, 0.15f, out);
    expectPoints(out, LineSmoother::SmoothLine(second, 0.15f), "second line");
}

namespace {

// A leg drawn as a curve: a line and its outline, and units hanging below, one of them
// nested under another to show that markers are taken in tree order.
class CurvedLine : public ::testing::Test {
  protected:
    // The last test calls this again for each of its cases, so it must be able to run repeatedly
    // on the same scene; each run builds a new leg and moves the pointers to it.
    void SetUp() override {
        avatar::registerAvatarComponents(scene.registry());
        // In the world u0, u1 and u2 hang at y = 0, -0.4 and -0.8. The inactive unit and the one
        // without a marker lie far off, so taking either by mistake would visibly change the line.
        const json tree = json::parse(R"({
          "name": "leg",
          "components": [
            {"type": "LineRenderer"},
            {"type": "LineRenderer"},
            {"type": "CurvedLineRenderer", "lineWidth": 0.2, "outlineWidth": 0.05}
          ],
          "children": [
            {"name": "u0", "components": [{"type": "CurvedLinePoint"}]},
            {"name": "u1", "position": [0, -0.4], "components": [{"type": "CurvedLinePoint"}],
             "children": [
               {"name": "u2", "position": [0, -0.4], "components": [{"type": "CurvedLinePoint"}]}
             ]},
            {"name": "off", "active": false, "position": [5, 5],
             "components": [{"type": "CurvedLinePoint"}]},
            {"name": "plain", "position": [9, 9]}
          ]})");
        leg = scene.build(tree, nullptr, "test leg");
        ASSERT_NE(leg, nullptr);
        clr = leg->get<CurvedLineRenderer>();
        // The curve uses the first LineRenderer as the line and the second as its outline, so the
        // order of the components in the JSON matters.
        line = leg->getAll<engine::LineRenderer>()[0];
        outline = leg->getAll<engine::LineRenderer>()[1];
    }
    void frame() { scene.frame(engine::Clock::kFixedStep); }

    engine::Scene scene;
    GameObject* leg = nullptr;
    CurvedLineRenderer* clr = nullptr;
    engine::LineRenderer* line = nullptr;
    engine::LineRenderer* outline = nullptr;
};

}  // namespace

TEST_F(CurvedLine, DrawsOnlyAfterInitThroughTheActiveMarkersInTreeOrder) {
    frame();
    EXPECT_EQ(line->positionCount(), 0) << "nothing before init";
    clr->init();
    frame();
    // At 0.4 apart, a spacing of 0.15 gives 2 segments and so one midpoint per link: 3 markers and
    // 2 midpoints.
    const std::vector<Vec2> smooth{{0, 0}, {0, -0.2f}, {0, -0.4f}, {0, -0.6f}, {0, -0.8f}};
    expectPoints(line->points(), smooth, "the line");
    expectPoints(outline->points(), smooth, "the outline");
    EXPECT_FLOAT_EQ(line->startWidth, 0.2f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.2f);
    // The outline adds its 0.05 on both sides: 0.2 + 2 * 0.05 = 0.3.
    EXPECT_FLOAT_EQ(outline->startWidth, 0.3f);
    EXPECT_FLOAT_EQ(outline->endWidth, 0.3f);
}

// The chain's markers are found as it is built, so its first drawing need not look for
// them; a chain changed after that is looked at again, on request or at the drawing.
TEST_F(CurvedLine, InitFindsTheMarkersAtOnceAndAChangeBeforeTheFirstDrawingIsSeen) {
    clr->findMarkers();
    EXPECT_TRUE(clr->getLinePoints().empty()) << "a line not yet started looks for nothing";
    clr->init();
    EXPECT_EQ(clr->getLinePoints().size(), 3u);
    leg->find("off")->setActive(true);
    clr->findMarkers();
    EXPECT_EQ(clr->getLinePoints().size(), 4u);
    leg->find("u1")->setActive(false);
    frame();
    EXPECT_EQ(clr->getLinePoints().size(), 2u);
}

TEST_F(CurvedLine, RebuildsOnlyWhenAPointMoved) {
    clr->init();
    frame();
    ASSERT_EQ(line->positionCount(), 5);
    // Emptied by hand, the line shows whether the next frame rebuilt it.
    const auto rebuilt = [&] {
        line->setPositionCount(0);
        frame();
        return line->positionCount() > 0;
    };
    EXPECT_FALSE(rebuilt()) << "a chain hanging still";
    GameObject& u2 = *leg->find("u1/u2");
    u2.setPosition(u2.position() + Vec2{0, 1e-6f});
    EXPECT_FALSE(rebuilt()) << "a move below 1e-5 counts as none";
    u2.setPosition(u2.position() + Vec2{0.1f, 0});
    EXPECT_TRUE(rebuilt()) << "one point moved";
    EXPECT_FALSE(rebuilt()) << "and rests again";
    // This unit comes after u1 and its child in the tree, so its point must be the last of the
    // line.
    leg->find("off")->setActive(true);
    EXPECT_TRUE(rebuilt()) << "a point more";
    EXPECT_EQ(line->points().back(), (Vec2{5, 5}));
    // u2 is a child of u1 and goes inactive with it, which is why one switch takes away two
    // points.
    leg->find("u1")->setActive(false);
    EXPECT_TRUE(rebuilt()) << "two points fewer";
    expectPoints(line->points(), LineSmoother::SmoothLine(std::vector<Vec2>{{0, 0}, {5, 5}}, 0.15f),
                 "u0 straight to the newcomer, without u1 and u2");
}

// A chain stretches, bends and swings in play, so its smoothed line grows and shrinks by
// a few points a frame; the buffers are sized for a chain as long as its links may pull
// apart when the markers are collected, so redrawing it never touches the heap.
TEST_F(CurvedLine, AStretchingChainRedrawsWithoutAllocating) {
    // Gathering the markers and sizing the buffers may allocate, so both are done before any
    // counting starts.
    clr->init();
    frame();
    ASSERT_EQ(line->positionCount(), 5);
    GameObject& u1 = *leg->find("u1");
    GameObject& u2 = *leg->find("u1/u2");
    struct Pose {
        const char* name;
        Vec2 u1, u2;
        int points;
    };
    // Links of 0.5 make 3 segments, so 2 points go into each: 3 + 2 * 2 = 7. Links of 0.6 make 4
    // segments and 3 + 2 * 3 = 9 points, and links of 0.3 make 2 segments and 5 points.
    const Pose poses[] = {
        {"links pulled to 0.5", {0, -0.5f}, {0, -1.0f}, 7},
        {"links pulled to 0.6", {0, -0.6f}, {0, -1.2f}, 9},
        {"bent and pulled", {0.6f, 0}, {0.6f, -0.6f}, 9},
        {"slack again", {0, -0.3f}, {0, -0.6f}, 5},
        {"pulled once more", {0, -0.6f}, {0.6f, -0.6f}, 9},
    };
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.name);
        // u1 must be placed first: u2 is its child, so moving u1 afterwards would carry u2 away
        // from its pose.
        u1.setPosition(p.u1);
        u2.setPosition(p.u2);
        // Read after the moves, so that only the frame itself is measured.
        const std::uint64_t before = test_support::allocationsOnThisThread();
        frame();
        EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
        EXPECT_EQ(line->positionCount(), p.points);
        EXPECT_EQ(outline->positionCount(), p.points);
    }
}

TEST_F(CurvedLine, ANewWidthShowsAtOnceOnAStillChain) {
    clr->init();
    frame();
    // No frame follows, and a still chain would not be rebuilt by one anyway, so the setter has to
    // pass the width to both lines itself.
    clr->setWidth(0.14f);
    EXPECT_FLOAT_EQ(line->startWidth, 0.14f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.14f);
    EXPECT_FLOAT_EQ(outline->startWidth, 0.24f);
}

TEST_F(CurvedLine, ALineNarrowsFromItsFirstPointToItsLastAndTheOutlineKeepsItsMargin) {
    clr->init();
    frame();
    const struct {
        float width;
        float taper;
        float tip;
    } cases[] = {{0.2f, 1.0f, 0.2f}, {0.2f, 0.4f, 0.08f}, {0.12f, 0.5f, 0.06f}};
    for (const auto& c : cases) {
        // The taper is a plain field that shows once setWidth() applies it, so it is set first.
        // The tip is width * taper, 0.2 * 0.4 = 0.08, while the outline's margin stays 0.1 at both
        // ends.
        clr->taper = c.taper;
        clr->setWidth(c.width);
        EXPECT_FLOAT_EQ(line->startWidth, c.width) << c.taper;
        EXPECT_FLOAT_EQ(line->endWidth, c.tip) << c.taper;
        EXPECT_FLOAT_EQ(outline->startWidth, c.width + 0.1f) << c.taper;
        EXPECT_FLOAT_EQ(outline->endWidth, c.tip + 0.1f) << c.taper;
    }
}

// The markers are kept between frames; every change of the tree that adds or takes away a
// live marker must still show in the next frame's line.
TEST_F(CurvedLine, KeptMarkersFollowEveryChangeOfTheChain) {
    struct Case {
        const char* name;
        std::function<void(engine::Scene&, GameObject& leg)> change;
        std::size_t markers;  // live markers afterwards (3 before)
    };
    const Case cases[] = {
        {"a marker switched off",
         [](engine::Scene&, GameObject& leg) {
             // Only the component is switched off; the unit itself stays active, so looking at
             // active objects alone would miss this change.
             leg.find("u1/u2")->get<avatar::CurvedLinePoint>()->setEnabled(false);
         },
         2},
        {"a unit added",
         [](engine::Scene& s, GameObject& leg) {
             s.createObject("u3", leg.find("u1/u2")).add<avatar::CurvedLinePoint>();
         },
         4},
        {"a unit taken off the leg",
         [](engine::Scene&, GameObject& leg) { leg.find("u1/u2")->setParent(nullptr); }, 2},
        {"a marker added to a plain unit",
         [](engine::Scene&, GameObject& leg) { leg.find("plain")->add<avatar::CurvedLinePoint>(); },
         4},
    };
    for (const Case& c : cases) {
        SetUp();
        clr->init();
        frame();
        // This frame has filled the kept list with the three markers, so a list not renewed after
        // the change would still say 3.
        ASSERT_EQ(clr->getLinePoints().size(), 3u) << c.name;
        c.change(scene, *leg);
        frame();
        EXPECT_EQ(clr->getLinePoints().size(), c.markers) << c.name;
        // The leg is removed and a frame run before the next case builds its own.
        leg->destroy();
        frame();
    }
}
