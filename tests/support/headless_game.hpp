#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "support/headless_options.hpp"
#include "support/temp_dir.hpp"
#include "support/welcome.hpp"

namespace test_support {

// The real game headless, on a save folder of its own that outlives a restart.
class HeadlessGame : public ::testing::Test {
  protected:
    void SetUp() override { saveDir = uniqueTempDir("squid-e2e"); }
    void TearDown() override {
        host.reset();
        std::filesystem::remove_all(saveDir);
    }
    // Starts the game (again) on the save folder and runs its first frame. Unless asked to
    // welcome the player, it plays as one who was welcomed already (see skipWelcome).
    core::GameManager& start(Welcome welcome = Welcome::skip) {
        host = std::make_unique<app::GameHost>(headlessOptions(saveDir));
        EXPECT_TRUE(host->start()) << host->error();
        host->frames(1);
        core::GameManager* gm = host->gameManager();
        EXPECT_TRUE(gm && gm->isInit());
        if (gm && welcome == Welcome::skip) skipWelcome(*gm);
        return *gm;
    }
    // Quits as a player would (the game saves); start() comes back to the same save.
    void restart() {
        host->quit();
        host->frames(1);
        host.reset();
    }

    std::filesystem::path saveDir;
    std::unique_ptr<app::GameHost> host;
};

}  // namespace test_support
