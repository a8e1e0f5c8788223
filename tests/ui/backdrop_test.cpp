/*
 * Starts a fresh headless game for each of four window sizes, then steps that one game through ten
 * level and tier pairs by writing the squid's record directly. After each step it compares the
 * world rectangle of the tier's sprite with the camera's view. Camera and backdrop parent are
 * looked up once per window size and shared by its ten cases, so each case sets both values and
 * refreshes before measuring.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "support/headless_options.hpp"
#include "support/temp_dir.hpp"
#include "support/welcome.hpp"

namespace {

// The sea's backdrop covers the whole view behind it: on a phone, a tall phone, a tablet
// and a wide desktop window, at every tier and with the camera zoomed out for the big
// squid.
TEST(Backdrop, EveryTiersBackdropCoversTheViewOnEveryScreen) {
    const engine::Vec2 screens[] = {{540, 960}, {1080, 2400}, {1536, 2048}, {1280, 720}};
    for (const engine::Vec2 screen : screens) {
        const std::string where =
            std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        // Declared before the host and so destroyed after it: the save folder outlasts the game
        // that uses it.
        test_support::ScopedTempDir saves{"squid-backdrop"};
        app::HostOptions options = test_support::headlessOptions(saves.path());
        options.windowSize = screen;
        app::GameHost host(options);
        ASSERT_TRUE(host.start()) << host.error();
        host.frames(1);
        core::GameManager* gm = core::GameManager::getGm();
        ASSERT_NE(gm, nullptr);
        test_support::skipWelcome(*gm);
        host.advance(3.5f);
        const engine::Camera* camera = engine::Camera::main(host.scene());
        engine::GameObject* env = host.scene().find(gm->envObjPath);
        ASSERT_TRUE(camera && env);
        for (const int level : {1, 7}) {
            for (int tier = 1; tier <= 5; ++tier) {
                SCOPED_TRACE(where + " level " + std::to_string(level) + " tier " +
                             std::to_string(tier));
                gm->getSquidGen().current_level = level;
                gm->getSquidGen().current_tier = tier;
                // The record was written field by field, so camera and backdrop are refreshed
                // here, before the frames run and the measuring starts.
                gm->refreshCamera();
                gm->refreshEnvBg();
                host.frames(2);
                const engine::GameObject* shown = env->find("tier" + std::to_string(tier));
                ASSERT_NE(shown, nullptr);
                ASSERT_TRUE(shown->activeInHierarchy());
                const auto* renderer = shown->get<engine::SpriteRenderer>();
                ASSERT_TRUE(renderer && renderer->sprite());
                const engine::Vec2 size = renderer->sprite()->size();
                const engine::Vec2 scale = shown->lossyScale();
                // Half the drawn size: a 10 by 20 sprite at scale 2 gives {10, 20}, so centred on
                // x = 0 it spans -10 to 10.
                const engine::Vec2 half{size.x * scale.x / 2.0f, size.y * scale.y / 2.0f};
                const engine::Vec2 at = shown->position();
                const engine::WorldBounds view = camera->view().bounds();
                // An edge that exactly meets the view's edge passes, and a failed side still lets
                // the other three report.
                EXPECT_LE(at.x - half.x, view.min.x);
                EXPECT_GE(at.x + half.x, view.max.x);
                EXPECT_LE(at.y - half.y, view.min.y);
                EXPECT_GE(at.y + half.y, view.max.y);
            }
        }
    }
}

}  // namespace
