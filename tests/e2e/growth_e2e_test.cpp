/*
 * Runs the real game headless and checks how the squid grows and how its gains are shown on
 * screen. The tests skip the eating itself: they hand weight to GameManager or ask it to show a
 * number, let game time pass, and then read the result from the squid, the scene tree and the
 * camera. The fixture gives each test its own host and save folder. Time has to be played after a
 * level-up, because the level changes at once but the tier only when the scene ends.
 */
#include <gtest/gtest.h>

#include "support/headless_options.hpp"

#include "support/temp_dir.hpp"
#include "support/welcome.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "avatar/squid_in_game.hpp"
#include "avatar/tentacle.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"

namespace fs = std::filesystem;
using core::GameManager;
using engine::Vec2;

namespace {

// A level-up's cut scene: 1 s still, 3 s of animation, then 0.1 s before its panel.
constexpr float kLevelUpSceneSeconds = 4.5f;

// The real game headless, on a save folder of its own, started and past its first frame.
class GrowthGame : public ::testing::Test {
  protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests may use gm and squid
    // without checking them for null.
    void SetUp() override {
        saveDir = test_support::uniqueTempDir("squid-growth-e2e");
        app::HostOptions o = test_support::headlessOptions(saveDir);
        host = std::make_unique<app::GameHost>(o);
        ASSERT_TRUE(host->start()) << host->error();
        host->frames(1);
        gm = host->gameManager();
        ASSERT_NE(gm, nullptr);
        ASSERT_TRUE(gm->isInit()) << gm->startupError;
        test_support::skipWelcome(*gm);
        squid = dynamic_cast<avatar::SquidInGame*>(gm->getSquidInGame());
        ASSERT_NE(squid, nullptr);
    }
    void TearDown() override {
        host.reset();
        fs::remove_all(saveDir);
    }

    // The unit count of every tentacle, in order.
    std::vector<int> tentacleUnits() const {
        // Empty tentacle slots are skipped, so the result can be shorter than the tentacle list.
        std::vector<int> units;
        for (const auto& tentacle : squid->getTentacleList())
            if (tentacle) units.push_back(tentacle->chain().unitCount());
        return units;
    }
    std::string shownBackground() const {
        // The names of all active backgrounds are joined, so comparing with "tier2" also proves
        // that no other is shown: two at once would read like "tier1tier2".
        std::string shown;
        for (const auto& child : host->scene().find("Main Camera/Env")->children())
            if (child->activeSelf()) shown += child->name();
        return shown;
    }
    // Exactly the weight the current level still needs.
    float rest() const {
        // Feeding exactly this much raises one level with nothing left over; a fresh game at level
        // 1 needs 25.
        const core::SquidGeneration& g = gm->getSquidGen();
        return gm->data().getLevelInfo(g.current_level)->level_up_exp - g.current_exp;
    }
    engine::GameObject* floatCanvas() const { return host->scene().find("layeredUI/canvas_float"); }
    // Numbers waiting for reuse are inactive and left out; the rest come in child order.
    std::vector<engine::GameObject*> shownNumbers() const {
        std::vector<engine::GameObject*> shown;
        for (const auto& child : floatCanvas()->children())
            if (child->activeInHierarchy()) shown.push_back(child.get());
        return shown;
    }

    fs::path saveDir;
    std::unique_ptr<app::GameHost> host;
    // Both pointers are borrowed from the running game and are dead once the host is reset.
    GameManager* gm = nullptr;
    avatar::SquidInGame* squid = nullptr;
};

}  // namespace

TEST_F(GrowthGame, EatenWeightRaisesLevelsAndTierUpsGrowTheSquid) {
    const core::SquidGeneration& g = gm->getSquidGen();
    ASSERT_EQ(g.current_level, 1);
    // The number of tentacles is taken from the game, so only the units per tentacle are fixed
    // here: 8 in tier 1, 10 in tier 2 and 14 in tier 4.
    const std::size_t legs = tentacleUnits().size();
    ASSERT_GE(legs, 2u);
    EXPECT_EQ(tentacleUnits(), std::vector<int>(legs, 8)) << "tier 1 tentacles";
    EXPECT_EQ(shownBackground(), "tier1");

    EXPECT_FLOAT_EQ(gm->getExp(rest()), 25.0f);
    EXPECT_EQ(g.current_level, 2);
    // The scene is played out before the next weight is given, and level 2 must still be tier 1
    // afterwards.
    test_support::playOn(*host, kLevelUpSceneSeconds);
    EXPECT_EQ(g.current_tier, 1);
    EXPECT_EQ(tentacleUnits(), std::vector<int>(legs, 8));

    gm->getExp(rest());
    EXPECT_EQ(g.current_level, 3);
    EXPECT_EQ(g.current_tier, 1) << "the tier follows when the level's scene ends";
    test_support::playOn(*host, kLevelUpSceneSeconds);
    EXPECT_EQ(g.current_tier, 2);
    // The weight given was exactly what was missing, so nothing carries over into level 3.
    EXPECT_EQ(g.current_exp, 0.0f);
    EXPECT_EQ(tentacleUnits(), std::vector<int>(legs, 10)) << "tier 2 tentacles";
    EXPECT_EQ(shownBackground(), "tier2");

    // On to level 7, tier 4, where the camera zooms out.
    while (g.current_level < 7) {
        // Also keeps the loop finite: if no weight were accepted, the level would never reach 7.
        ASSERT_GT(gm->getExp(rest()), 0.0f);
        test_support::playOn(*host, kLevelUpSceneSeconds);
    }
    EXPECT_EQ(g.current_tier, 4);
    EXPECT_EQ(tentacleUnits(), std::vector<int>(legs, 14));
    EXPECT_EQ(shownBackground(), "tier4");
    EXPECT_EQ(engine::Camera::main(host->scene())->orthographicSize, 8.0f);

    // The grown legs keep their tips last while the squid swims on.
    host->setJoystick(1.0f, -0.5f);
    host->advance(1.0f);
    for (const auto& tentacle : squid->getTentacleList()) {
        ASSERT_TRUE(tentacle);
        // Units added by growth must not end up behind the tip among the tentacle's children.
        EXPECT_EQ(tentacle->gameObject().children().back().get(), tentacle->chain().endUnit());
    }
}

TEST_F(GrowthGame, GainsFloatUpFromAboveTheMouthAndFade) {
    // Five numbers are requested with no time between them, and their order must match the texts
    // below. The flag turns the sign to minus, and a whole weight drops its decimals: 2.0 reads
    // "+2".
    gm->showKg(1.5f, false);
    gm->showKg(2.0f, false);
    gm->showKg(0.5f, true);
    gm->showGene(3);
    gm->showCoin(12);
    const std::vector<engine::GameObject*> numbers = shownNumbers();
    ASSERT_EQ(numbers.size(), 5u);
    const std::vector<std::string> texts{"+1.5", "+2", "-0.5", "+3", "+12"};
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i]->get<engine::Text>()->text(), texts[i]);
    // A gain reads as a gain (green), only a loss as a loss (red).
    const engine::Text& kg = *numbers[0]->get<engine::Text>();
    const engine::Color gain = kg.color();
    // Only a clear lead of green over red and blue is asked for, not an exact shade; the loss,
    // gene and coin colours below are compared exactly.
    EXPECT_GT(gain.g, gain.r + 0.3f);
    EXPECT_GT(gain.g, gain.b + 0.3f);
    EXPECT_EQ(numbers[2]->get<engine::Text>()->color(),
              (engine::Color{1.0f, 0x55 / 255.0f, 0x55 / 255.0f, 1.0f}));
    EXPECT_EQ(numbers[2]->get<engine::Text>()->outlineColor,
              (engine::Color{0x90 / 255.0f, 0x02 / 255.0f, 0x02 / 255.0f, 1.0f}));
    EXPECT_EQ(numbers[3]->get<engine::Text>()->color(),
              (engine::Color{0.0f, 0x41 / 255.0f, 1.0f, 1.0f}));
    EXPECT_EQ(numbers[4]->get<engine::Text>()->color(),
              (engine::Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}));

    // On screen, a number starts right where the point 1 unit above the mouth is.
    const engine::Camera& camera = *engine::Camera::main(host->scene());
    // The unit is added in world space before converting, so its size in pixels follows the
    // camera's zoom.
    const Vec2 expected = camera.worldToScreenPoint(squid->getMouthPosition() + Vec2{0.0f, 1.0f});
    const auto center = engine::screenCenterOf(*numbers[0]);
    ASSERT_TRUE(center);
    EXPECT_NEAR(center->x, expected.x, 1.0f);
    EXPECT_NEAR(center->y, expected.y, 1.0f);

    // 0.4 s lies within the half-second hold, so alpha must be exactly 1 although the number is
    // already moving. Screen y grows downwards, so rising means a smaller y.
    host->advance(0.4f);
    EXPECT_EQ(kg.alpha(), 1.0f) << "it holds for half a second";
    EXPECT_LT(engine::screenCenterOf(*numbers[0])->y, expected.y - 5.0f) << "it rises";
    // 2.05 s in all: faded, but not yet put away.
    host->advance(1.65f);
    EXPECT_NEAR(kg.alpha(), 0.0f, 0.01f) << "and has faded after two seconds";
    // At 2.35 s the number must be inactive again.
    host->advance(0.3f);
    EXPECT_TRUE(shownNumbers().empty()) << "the numbers went back to their pool";

    gm->showKg(4.0f, false);
    // Just one number is shown, and its alpha has to be back at 1 after the fade left it near 0.
    ASSERT_EQ(shownNumbers().size(), 1u);
    EXPECT_EQ(shownNumbers()[0]->get<engine::Text>()->alpha(), 1.0f) << "a reused number is whole";
}
