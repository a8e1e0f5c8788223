#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>

#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "engine/layers.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene.hpp"
#include "support/headless_options.hpp"
#include "support/temp_dir.hpp"
#include "support/welcome.hpp"
#include "world/eatable_in_game.hpp"

namespace fs = std::filesystem;

namespace {

// A newcomer's way of playing: swim at the nearest food the squid can eat, and now and
// then spend the coins in the fish book, a new fish first, else the cheapest level-up.
class Newcomer {
  public:
    explicit Newcomer(app::GameHost& host) : host_(host), gm_(*host.gameManager()) {}

    void steer() {
        const core::SquidAvatar* squid = gm_.getSquidInGame();
        if (!squid) return;
        const engine::Vec2 mouth = squid->getMouthPosition();
        const int level = gm_.getSquidGen().current_level;
        std::optional<engine::Vec2> nearest;
        float best = std::numeric_limits<float>::max();
        for (const auto& hit : host_.scene().physics().overlapCircle(
                 mouth, 12.0f, engine::Layers::mask({"fish"}), 256)) {
            if (!hit.collider) continue;
            const engine::GameObject& obj = hit.collider->gameObject();
            const auto* eatable = obj.get<world::EatableInGame>();
            if (!eatable || !eatable->getIsAttachable(true, level)) continue;
            const float d = engine::distance(mouth, obj.position());
            if (d < best) {
                best = d;
                nearest = obj.position();
            }
        }
        // Stuck on rock or a gate with the food behind it: head back to open water a while.
        const engine::Vec2 at = squid->gameObject().position();
        if (++quarters_ % 8 == 0) {
            if (nearest && engine::distance(at, lastAt_) < 0.5f) detour_ = 8;
            lastAt_ = at;
        }
        engine::Vec2 to = nearest ? (*nearest - mouth).normalized() : engine::Vec2{};
        if (detour_ > 0) {
            --detour_;
            to = (kOpenWater - at).normalized();
        }
        host_.setJoystick(to.x, to.y);
    }

    void shop() {
        const int level = gm_.getSquidGen().current_level;
        const core::Fish* cheapest = nullptr;
        int cheapestPrice = std::numeric_limits<int>::max();
        for (const core::Fish* fish : gm_.getAllFishInfo(false)) {
            if (fish->is_charged_fish) continue;
            const core::FishLevel* owned = gm_.getFishLevel(fish->key);
            if (!owned) {
                if (fish->level <= level && gm_.getSquidGen().current_coin >= fish->unlock_coin)
                    gm_.unlockFish(fish->key);
                continue;
            }
            const auto step = static_cast<std::size_t>(owned->level);
            if (step < fish->count_coin.size() && fish->count_coin[step] < cheapestPrice) {
                cheapest = fish;
                cheapestPrice = fish->count_coin[step];
            }
        }
        if (cheapest && gm_.getSquidGen().current_coin >= cheapestPrice)
            gm_.levelUpFish(cheapest->key);
    }

  private:
    static constexpr engine::Vec2 kOpenWater{0.0f, -4.0f};  // where a new squid hatches
    app::GameHost& host_;
    int quarters_ = 0;
    int detour_ = 0;
    engine::Vec2 lastAt_;
    core::GameManager& gm_;
};

}  // namespace

// The pace the tables promise a newcomer: level 2 within about a minute of steering at
// food, and the first new tier within ten minutes when the coins go into the fish book.
TEST(Pacing, ANewcomerReachesLevelTwoInAMinuteAndANewTierWithinTen) {
    test_support::ScopedTempDir saves("squid-pacing");
    app::HostOptions o = test_support::headlessOptions(saves.path());
    o.seed = 7;
    app::GameHost host(o);
    ASSERT_TRUE(host.start()) << host.error();
    host.frames(1);
    core::GameManager& gm = *host.gameManager();
    test_support::skipWelcome(gm);
    test_support::playOn(host, 3.0f);  // the start-up cover

    Newcomer player(host);
    std::optional<double> levelTwo, tierTwo;
    const double start = gm.scene().clock().time;
    for (int quarter = 0; quarter < 4 * 600 && !tierTwo; ++quarter) {
        player.steer();
        if (quarter % 20 == 0) player.shop();
        test_support::playOn(host, 0.25f);
        const double played = gm.scene().clock().time - start;
        if (!levelTwo && gm.getSquidGen().current_level >= 2) levelTwo = played;
        if (!tierTwo && gm.getSquidGen().current_tier >= 2) tierTwo = played;
    }
    ASSERT_TRUE(levelTwo) << "level " << gm.getSquidGen().current_level;
    ASSERT_TRUE(tierTwo) << "level " << gm.getSquidGen().current_level << " after 10 minutes";
    std::printf("newcomer pace: level 2 after %.0f s, tier 2 after %.0f s of play\n", *levelTwo,
                *tierTwo);
    EXPECT_LE(*levelTwo, 90.0);
    EXPECT_LE(*tierTwo, 600.0);
}
