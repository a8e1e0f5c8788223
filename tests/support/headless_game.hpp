#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "support/headless_options.hpp"
#include "support/temp_dir.hpp"

namespace test_support {

// The real game headless, on a save folder of its own that outlives a restart.
class HeadlessGame : public ::testing::Test {
  protected:
    void SetUp() override { saveDir = uniqueTempDir("squid-e2e"); }
    void TearDown() override {
        host.reset();
        std::filesystem::remove_all(saveDir);
    }
    // Starts the game (again) on the save folder and runs its first frame.
    core::GameManager& start() {
        host = std::make_unique<app::GameHost>(headlessOptions(saveDir));
        EXPECT_TRUE(host->start()) << host->error();
        host->frames(1);
        core::GameManager* gm = host->gameManager();
        EXPECT_TRUE(gm && gm->isInit());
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
