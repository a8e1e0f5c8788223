#include <gtest/gtest.h>

#include "support/headless_options.hpp"

#include "support/temp_dir.hpp"
#include "support/welcome.hpp"

#include <filesystem>
#include <memory>

#include "app/game_host.hpp"
#include "core/game_manager.hpp"

namespace fs = std::filesystem;

namespace {

int eatenSoFar(const core::GameManager& gm) {
    int total = 0;
    for (const core::FishCount& f : gm.fishCount) total += f.count;
    return total;
}

}  // namespace

// The whole eating pipeline, as a player on a long boost lives it: zones fill the sea, the
// squid swims to food on its own, tentacles grab and carry, the mouth bites and credits.
TEST(Eating, TenMinutesOnAutoMoveReachLevelThreeAndTheSquidKeepsEating) {
    const fs::path saveDir = test_support::uniqueTempDir("squid-eating-e2e");
    app::HostOptions o = test_support::headlessOptions(saveDir);
    o.seed = 3;
    {
        app::GameHost host(o);
        ASSERT_TRUE(host.start()) << host.error();
        host.frames(1);
        core::GameManager* gm = host.gameManager();
        ASSERT_NE(gm, nullptr);
        ASSERT_TRUE(gm->isInit()) << gm->startupError;
        test_support::skipWelcome(*gm);
        gm->getSquidGen().left_ads_buff_time = 1e6f;  // a boost that outlasts the test
        ASSERT_TRUE(gm->isAutoMove());

        int quietMinutes = 0;
        int eaten = eatenSoFar(*gm);
        for (int minute = 0; minute < 10; ++minute) {
            test_support::playOn(host, 60.0f);
            const int now = eatenSoFar(*gm);
            if (now == eaten) ++quietMinutes;
            eaten = now;
        }
        const core::SquidGeneration& g = gm->getSquidGen();
        EXPECT_GE(g.current_level, 3);
        EXPECT_GT(g.current_coin, 0) << "coins dropped by fish were grabbed and credited";
        EXPECT_GT(g.current_gene, 0) << "DNA capsules were grabbed and credited";
        EXPECT_GT(eaten, 20);
        EXPECT_EQ(quietMinutes, 0) << "a whole minute passed without a meal";
    }
    fs::remove_all(saveDir);
}
