#include <gtest/gtest.h>

#include "support/headless_options.hpp"

#include "support/squid_start.hpp"
#include "support/temp_dir.hpp"
#include "support/welcome.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "avatar/curved_line_point.hpp"
#include "avatar/squid_in_game.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/scene.hpp"
#include "world/sea_bounds.hpp"

namespace fs = std::filesystem;
using core::GameManager;
using engine::Vec2;

namespace {

// The real game and its sea map: a squid of each tier swims hard into the surface, a
// side wall and the floor of its basin, then away from each (its legs trailing behind).
class SeaEdges : public ::testing::Test {
  protected:
    void SetUp() override { saveDir = test_support::uniqueTempDir("squid-edges"); }
    void TearDown() override {
        host.reset();
        fs::remove_all(saveDir);
    }

    // A squid of `level` (and the tier that level has) at the start point of its level.
    GameManager& startAt(int level, int tier) {
        return test_support::startSquid(host, saveDir, level, tier,
                                        [](GameManager& gm) { gm.setSquidStartPoint(); });
    }

    // How far the body's circle reaches into the rock, sand or sky (0 when clear).
    static float bodyDepth(const engine::CircleCollider2D& body,
                           const std::vector<world::RockBox>& rock) {
        const Vec2 c = body.gameObject().transformPoint(body.offset());
        float worst = 0.0f;
        for (const world::RockBox& box : rock) {
            const Vec2 nearest{std::clamp(c.x, box.lo.x, box.hi.x),
                               std::clamp(c.y, box.lo.y, box.hi.y)};
            worst = std::max(worst, body.radius() - engine::distance(c, nearest));
        }
        return worst;
    }

    // The drawn points of every leg that lie in rock, sand or the sky.
    static int legPointsInRock(const engine::GameObject& squid,
                               const std::vector<world::RockBox>& rock, std::string& where) {
        int n = 0;
        const auto walk = [&](const engine::GameObject& obj, const auto& self) -> void {
            for (const auto& child : obj.children()) {
                if (!child->activeSelf()) continue;
                if (child->get<avatar::CurvedLinePoint>() &&
                    world::inRock(rock, child->position(), -kLegSlack)) {
                    ++n;
                    where = child->name() + " at " + std::to_string(child->position().x) + ", " +
                            std::to_string(child->position().y);
                }
                self(*child, self);
            }
        };
        walk(squid, walk);
        return n;
    }

    // The sea's boxes from the scene: the rock drawn behind the legs (walls, ridges and the
    // surface above them all) and the sand drawn over them (beds, the foot of each ridge).
    void readSea() {
        rock.clear();
        sand.clear();
        for (const auto& child : host->scene().find("World/Rock")->children()) {
            const auto* box = child->get<engine::BoxCollider2D>();
            if (!box) continue;
            const Vec2 half = box->size() * 0.5f;
            const world::RockBox b{child->transformPoint(box->offset() - half),
                                   child->transformPoint(box->offset() + half)};
            const std::string& name = child->name();
            const bool isSand = name.rfind("bed", 0) == 0 || name.find("_low") != std::string::npos;
            (isSand ? sand : rock).push_back(b);
        }
    }

    // A leg is put back as a contact would, within a step: it may dip this far in first
    // (a tip pressing on a gate grazes the corner of rock over the gate's window). Legs may
    // reach into the sand (a tip takes a fish off the floor and drags its chain
    // along): the sand is drawn over them there.
    static constexpr float kLegSlack = 0.2f;
    // Box2D lets bodies in contact overlap by its linear slop and a little more under a push.
    static constexpr float kBodySlack = 0.03f;

    std::vector<world::RockBox> rock, sand;
    fs::path saveDir;
    std::unique_ptr<app::GameHost> host;
};

TEST_F(SeaEdges, EveryTierStaysInTheWaterAtTheSurfaceTheWallsAndTheFloor) {
    struct Push {
        const char* edge;
        Vec2 into, away;
    };
    const Push pushes[] = {{"the surface", {0.3f, 1.0f}, {0.0f, -1.0f}},
                           {"the west wall", {-1.0f, 0.2f}, {1.0f, 0.0f}},
                           {"the floor", {0.2f, -1.0f}, {0.0f, 1.0f}},
                           {"the east wall", {1.0f, -0.2f}, {-1.0f, 0.3f}}};
    const struct { int level, tier; } squids[] = {{1, 1}, {3, 2}, {5, 3}, {7, 4}, {9, 5}};
    for (const auto& s : squids) {
        GameManager& gm = startAt(s.level, s.tier);
        auto* squid = dynamic_cast<avatar::SquidInGame*>(gm.getSquidInGame());
        ASSERT_NE(squid, nullptr);
        const auto* body = squid->gameObject().get<engine::CircleCollider2D>();
        ASSERT_NE(body, nullptr);
        host->advance(1.0f);
        readSea();
        ASSERT_FALSE(rock.empty());
        ASSERT_FALSE(sand.empty());
        for (const Push& push : pushes) {
            float deepestBody = 0.0f;
            int legsIn = 0;
            std::string where;
            const auto swim = [&](Vec2 direction, float seconds) {
                host->setJoystick(direction.x, direction.y);
                for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
                    host->frames(1);
                    deepestBody =
                        std::max({deepestBody, bodyDepth(*body, rock), bodyDepth(*body, sand)});
                    legsIn += legPointsInRock(squid->gameObject(), rock, where);
                }
            };
            // Long enough to cross half the widest basin at the slowest speed.
            swim(push.into.normalized(), 9.0f);
            swim(push.away.normalized(), 1.0f);
            EXPECT_LE(deepestBody, kBodySlack) << "tier " << s.tier << " at " << push.edge;
            EXPECT_EQ(legsIn, 0) << "tier " << s.tier << " at " << push.edge << ": " << where;
        }
    }
}

}  // namespace
