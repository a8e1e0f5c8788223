/*
 * Drives a whole squid in a test sea and checks what its body does to the parts around it: the
 * flap between two sprites, the circle collider, the short legs and the roots hidden under it. The
 * fixture sets the tier in the generation record and refreshes the squid; the tests then compare
 * sprites by address, read collider and leg values, or look at single pixels. One test needs no
 * squid and builds a lone object from JSON in a scene of its own.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "avatar/body.hpp"
#include "avatar/curved_line_renderer.hpp"
#include "avatar/register_avatar.hpp"
#include "avatar/short_leg.hpp"
#include "avatar/sprite_swap.hpp"
#include "engine/format.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "squid_sea.hpp"

using avatar::Body;
using avatar::ShortLeg;

namespace {

class BodyTest : public avatar_test::SquidSea {
  protected:
    Body& body() const { return *squidInGame->bodyObj->get<Body>(); }
    std::shared_ptr<const engine::Sprite> frame(int tier, int f) const {
        // Tier 2, frame 1 loads "Img/Squid/squid2_1". The tests compare addresses, so they rely on
        // the loader giving the same sprite object for the same name each time.
        return gm->resourceSpriteLoad(engine::format("Img/Squid/squid{0}_{1}", tier, f));
    }
    const engine::Sprite* shown() const { return body().getBodySr()->sprite().get(); }
    void setTier(int tier) {
        gm->getSquidGen().current_tier = tier;
        // Writing the record alone tells the squid nothing; refresh() carries the new tier to its
        // parts, and the tests look at the result without running a frame.
        squidInGame->refresh();
    }
};

}  // namespace

TEST_F(BodyTest, FlapsBetweenTheTiersTwoFramesOnceASecond) {
    ASSERT_TRUE(frame(1, 1) && frame(1, 2));
    std::vector<double> changes;
    std::vector<const engine::Sprite*> frames;
    const engine::Sprite* last = shown();
    // The condition never holds, so this runs the full 4.5 seconds and serves as a sampler that
    // notes the time of each change of sprite.
    runUntil(
        [&] {
            if (shown() != last) {
                last = shown();
                changes.push_back(scene->clock().time);
                frames.push_back(last);
            }
            return false;
        },
        4.5f);
    ASSERT_GE(changes.size(), 3u);
    for (std::size_t i = 1; i < changes.size(); ++i) {
        // A change is seen only at the end of a step, so a gap may be off by one step; the extra
        // hundredth allows for rounding.
        EXPECT_NEAR(changes[i] - changes[i - 1], Body::kFlapInterval, kStep * 1.01) << i;
    }
    // Each change is to the other one of the two.
    for (const engine::Sprite* f : frames)
        EXPECT_TRUE(f == frame(1, 1).get() || f == frame(1, 2).get());
}

TEST_F(BodyTest, ATierUpBetweenTwoTicksShowsTheNewTiersFrameOneAtOnceAndItsNextFrameAtTheTick) {
    // Right after the flap went back to frame 1, so that the next tick shows frame 2.
    const engine::Sprite* before = shown();
    // Waiting for frame 1 alone would not do, since it could be about to end. Comparing with the
    // sprite of the step before holds only in the step where frame 2 gave way to frame 1, which
    // leaves almost a whole interval before the next tick.
    ASSERT_TRUE(runUntil([&] {
        const bool back = before == frame(1, 2).get() && shown() == frame(1, 1).get();
        before = shown();
        return back;
    }));
    setTier(2);
    EXPECT_EQ(shown(), frame(2, 1).get()) << "at once";
    EXPECT_TRUE(runUntil([&] { return shown() == frame(2, 2).get(); }, Body::kFlapInterval + kStep))
        << "the new tier's second frame at the next tick";
}

TEST_F(BodyTest, TheSquidsCircleCoversTheBodySpriteOfEachTierWhereverTheBodySits) {
    auto* circle = squidInGame->gameObject().get<engine::CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(squidInGame->gameObject().get<engine::Rigidbody2D>(), nullptr)
        << "the circle moves with the squid's own body";
    EXPECT_FALSE(circle->isTrigger()) << "rock stops it";
    // Off the squid's centre and turned with it: the circle follows the body.
    squidInGame->gameObject().setRotation(90.0f);
    // The local position and the collider's offset are both in the squid's own space, so the
    // quarter turn must not swap or flip the numbers: the offset stays (0.3, -0.2).
    body().gameObject().setLocalPosition({0.3f, -0.2f});
    for (int tier = 1; tier <= 5; ++tier) {
        SCOPED_TRACE(testing::Message() << "tier " << tier);
        setTier(tier);
        const engine::Vec2 size = frame(tier, 1)->size();
        ASSERT_GT(size.y, size.x) << "the bodies are taller than wide";
        // Half the taller side reaches from top to bottom, and since the sprite is narrower than
        // tall, the circle spans its width as well.
        EXPECT_NEAR(circle->radius(), size.y * 0.5f, 1e-4f);
        EXPECT_NEAR(circle->offset().x, 0.3f, 1e-4f);
        EXPECT_NEAR(circle->offset().y, -0.2f, 1e-4f);
    }
    EXPECT_GT(circle->radius(), 1.0f) << "the last tier's body is the biggest";
}

TEST_F(BodyTest, ATierUpLengthensEveryShortLegAndALowerTierChangesNothing) {
    const auto& tiers = gm->data();
    // The unit counts expected below rest on these values from the game's data; if the data
    // changes, the test stops here and not at a puzzling leg count.
    ASSERT_EQ(tiers.getCurrentTierLegPos(1)->short_unit_count, 4);
    ASSERT_EQ(tiers.getCurrentTierLegPos(2)->short_unit_count, 5);
    ASSERT_EQ(tiers.getCurrentTierLegPos(3)->short_unit_count, 6);
    struct Step {
        int tier;
        int units;
        float width;
    };
    // Both steps act on the same squid, in this order. Tier 3 grows the legs to 6 units; going
    // back to tier 2, which asks for 5, keeps the 6, though the line still takes tier 2's width of
    // 0.14.
    for (const Step& step : {Step{3, 6, 0.16f}, Step{2, 6, 0.14f}}) {
        setTier(step.tier);
        // The curve gathers its points during a frame, so one step must pass before they are
        // counted.
        run(kStep);
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(engine::format("tier {0}, short leg {1}", step.tier, n));
            const ShortLeg& leg = *squidInGame->getShortLeg(n);
            EXPECT_EQ(leg.getLastUnitCount(), step.units);
            EXPECT_EQ(leg.chain().unitCount(), step.units);
            const engine::GameObject& obj = leg.gameObject();
            // The curve takes its points in tree order. A unit added behind the end would make the
            // line run out to the end and then back.
            EXPECT_EQ(obj.child(obj.childCount() - 1), leg.chain().endUnit())
                << "the end stays last";
            const avatar::CurvedLineRenderer& curve = *leg.getCurvedLine();
            EXPECT_EQ(curve.getLinePoints().size(), static_cast<std::size_t>(step.units + 1))
                << "the curve runs through every unit to the end";
            EXPECT_FLOAT_EQ(curve.getLine()->startWidth, step.width) << "unit_width of the tier";
        }
    }
}

TEST(SpriteSwap, ShowsItsSpritesInTurnAndStartsOverWhenEnabledAgain) {
    engine::Scene scene(
        std::make_shared<engine::Resources>(std::filesystem::path(SQUID_SOURCE_DIR) / "data"));
    // The build finds components by the type names in the JSON, so they must be registered first.
    avatar::registerAvatarComponents(scene.registry());
    engine::GameObject* obj = scene.build(nlohmann::json::parse(R"({
      "name": "sparkle",
      "components": [
        {"type": "SpriteRenderer"},
        {"type": "SpriteSwap", "delay": 0.5,
         "sprites": ["Img/Squid/squid1_1", "Img/Squid/squid1_2", "Img/Squid/mouth"]}
      ]})"),
                                          nullptr, "test");
    ASSERT_NE(obj, nullptr);
    const auto* swap = obj->get<avatar::SpriteSwap>();
    const auto* sr = obj->get<engine::SpriteRenderer>();
    ASSERT_EQ(swap->sprites.size(), 3u);
    const auto seconds = [&](float s) {
        // Adding 0.5 before the cast rounds to the nearest count: 0.24 s gives 12 frames and 0.5 s
        // gives 25, even if the float quotient falls just short.
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) scene.frame(0.02f);
    };
    // Looks halfway between two changes.
    seconds(0.24f);
    std::vector<std::size_t> shown;
    for (int i = 0; i < 5; ++i) {
        shown.push_back(swap->getIndex());
        EXPECT_EQ(sr->sprite(), swap->sprites[swap->getIndex()]);
        seconds(0.5f);
    }
    EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 2, 0, 1})) << "wrapping past the end";
    // By now 2.74 s have passed and the third sprite is showing, so the index of 0 checked below
    // can only come from starting over.
    obj->setActive(false);
    obj->setActive(true);
    EXPECT_EQ(swap->getIndex(), 0u);
    EXPECT_EQ(sr->sprite(), swap->sprites[0]);
}

namespace {

// The opacity (0..255) of a sprite at a point given in its object's space, or 0 outside it.
int opacityAt(const engine::Sprite& sprite, engine::Vec2 local) {
    const engine::Vec2 size = sprite.size();
    // Dividing by the size and adding the pivot gives 0 to 1 across the sprite. With a pivot of
    // 0.5 and a width of 100, local x = 0 lands on column 50. floor matters left of the edge: a
    // bare cast would turn -0.3 into column 0 and count it as inside.
    const int x =
        sprite.x + static_cast<int>(std::floor((local.x / size.x + sprite.pivot.x) * sprite.w));
    // Object space has y pointing up while image rows count downwards, hence the 1 minus.
    const int y =
        sprite.y +
        static_cast<int>(std::floor((1.0f - (local.y / size.y + sprite.pivot.y)) * sprite.h));
    // The limits are those of the sprite's own rectangle, not of the image, which may hold other
    // sprites beside it.
    if (x < sprite.x || y < sprite.y || x >= sprite.x + sprite.w || y >= sprite.y + sprite.h)
        return 0;
    const SDL_Surface* s = sprite.image->surface.get();
    // The pitch is the length of a row in bytes and may include padding, so it cannot be replaced
    // by 4 * width. Byte 3 is alpha only in RGBA32, which the caller asserts.
    const auto* px = static_cast<const Uint8*>(s->pixels) + y * s->pitch + 4 * x;
    return px[3];
}

}  // namespace

// A leg comes out from under the mantle: its root and its round end there, outline and all,
// lie on the body in both flap frames, never beside it or below its face.
TEST_F(BodyTest, EveryLegsRootIsHiddenUnderTheBodyAtEveryTier) {
    const engine::Vec2 bodyAt = body().gameObject().localPosition();
    // Only for an unscaled body does subtracting its position, as done below, turn a root's place
    // into the sprite's space.
    ASSERT_EQ(body().gameObject().localScale(), (engine::Vec2{1, 1}));
    for (int tier = 1; tier <= 5; ++tier) {
        const core::TierLegPos& pos = *gm->data().getCurrentTierLegPos(tier);
        const float reach = 0.5f * pos.unit_width + 0.04f;  // the line's half width and outline
        std::vector<engine::Vec2> roots = pos.default_long_legs;
        // Long legs come first, so the root number in a failure message counts on from them into
        // the short ones.
        roots.insert(roots.end(), pos.short_legs.begin(), pos.short_legs.end());
        for (int f = 1; f <= 2; ++f) {
            const engine::Sprite& sprite = *frame(tier, f);
            ASSERT_EQ(sprite.image->surface->format->format, SDL_PIXELFORMAT_RGBA32);
            for (std::size_t r = 0; r < roots.size(); ++r)
                for (int k = 0; k <= 16; ++k) {
                    // k from 0 to 15 goes once round the circle in steps of an eighth of pi; k =
                    // 16 stands for the root itself.
                    const float a = static_cast<float>(k) * engine::kPi / 8.0f;
                    const engine::Vec2 at =
                        roots[r] +
                        (k == 16 ? engine::Vec2{} : engine::Vec2{std::cos(a), std::sin(a)} * reach);
                    // Nearly opaque is asked for, not merely touched: a pixel on the sprite's soft
                    // edge, at 128 say, would let the leg show through.
                    EXPECT_GT(opacityAt(sprite, at - bodyAt), 200)
                        << "tier " << tier << ", frame " << f << ", root " << r + 1 << " ("
                        << roots[r].x << ", " << roots[r].y << ")";
                }
        }
    }
}
