#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "avatar/register_avatar.hpp"
#include "avatar/squid_in_game.hpp"
#include "world/sea_scene.hpp"

namespace avatar_test {

// The small sea with the real squid in place of the still one, its legs settled. No
// multipliers.
class SquidSea : public sea_test::SeaScene {
  protected:
    void SetUp() override {
        SeaScene::SetUp();
        hatch();
    }
    void hatch() {
        avatar::registerAvatarComponents(scene->registry());
        gm->squidInGameTemplate = "Squid/squid";
        gm->setSquid();
        scene->flushDestroys();
        squidInGame = dynamic_cast<avatar::SquidInGame*>(gm->getSquidInGame());
        ASSERT_NE(squidInGame, nullptr);
        gm->buff = {};
        run(0.5f);
    }
    // A fresh scene with the squid, for each case of a table.
    void restart() {
        startScene();
        hatch();
    }
    // Runs frames until `done` or `seconds` of game time have passed; whether it was done.
    bool runUntil(const std::function<bool()>& done, float seconds = 3.0f) {
        for (float t = 0.0f; t < seconds; t += kStep) {
            if (done()) return true;
            scene->frame(kStep);
        }
        return done();
    }

    avatar::SquidInGame* squidInGame = nullptr;
};

}  // namespace avatar_test
