#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "support/headless_options.hpp"
#include "support/welcome.hpp"

namespace test_support {

// The real game headless on a fresh `saveDir`, with a squid of `level` and `tier` as a
// returning player has it: a first run sets the record and does `prepare` (placing the
// squid, filling the book), then quits, which saves; the second run starts on that save,
// so the squid is built whole for its tier. `host` holds the second run.
inline core::GameManager& startSquid(std::unique_ptr<app::GameHost>& host,
                                     const std::filesystem::path& saveDir, int level, int tier,
                                     const std::function<void(core::GameManager&)>& prepare) {
    std::filesystem::remove_all(saveDir);
    for (int run = 0;; ++run) {
        host = std::make_unique<app::GameHost>(headlessOptions(saveDir));
        EXPECT_TRUE(host->start()) << host->error();
        host->frames(1);
        core::GameManager& gm = *core::GameManager::getGm();
        skipWelcome(gm);
        if (run == 1) return gm;
        gm.getSquidGen().current_level = level;
        gm.getSquidGen().current_tier = tier;
        prepare(gm);
        host->quit();
        host->frames(1);
    }
}

}  // namespace test_support
