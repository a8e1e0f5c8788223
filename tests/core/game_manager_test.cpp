/*
 * Runs the game controller in a scene built in code, with the real balance tables and a temporary
 * save folder. The text helpers are static and need no scene. Where a test depends on the tables,
 * it first plays one frame, since that is when the controller reads them and either becomes ready
 * or records a start-up error. The data folder is set before the scene is made and reset after the
 * scene is gone.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

#include <filesystem>
#include <fstream>

#include "adapters/paths.hpp"
#include "adapters/remote_config.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene.hpp"

namespace fs = std::filesystem;
using core::GameManager;

TEST(GameManagerText, KDigit) {
    struct Case {
        int value, min;
        const char* text;
    };
    // Values below min are written as they are; from min on they become thousands with at most one
    // decimal, and a zero decimal is dropped. So 12345 gives 12.3K and 12000 gives 12K. With min
    // at 0 even 500 is shortened, but -5 lies below it and stays.
    for (const Case& c :
         {Case{9999, 10000, "9999"}, Case{12000, 10000, "12K"}, Case{12345, 10000, "12.3K"},
          Case{10000, 10000, "10K"}, Case{500, 0, "0.5K"}, Case{-5, 0, "-5"}})
        EXPECT_EQ(GameManager::kDigit(c.value, c.min), c.text) << c.value;
}

TEST(GameManagerText, PrettyTime) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Minutes do not roll over into hours, so 3600 seconds read 60:00. Fractions are cut off, not
    // rounded: 59.9 gives 0:59.
    for (const Case& c : {Case{125, "2:05"}, Case{3600, "60:00"}, Case{0, "0:00"},
                          Case{59.9f, "0:59"}, Case{61, "1:01"}})
        EXPECT_EQ(GameManager::getPrettyTime(c.seconds), c.text) << c.seconds;
}

namespace {

// A scene with the real balance tables, a camera and the controller, on a fresh save folder.
class CoreScene : public ::testing::Test {
  protected:
    void SetUp() override {
        saveDir = test_support::uniqueTempDir("squid-core");
        fs::remove_all(saveDir);
        fs::create_directories(saveDir);
        adapters::setDataFolder(saveDir);
        scene = std::make_unique<engine::Scene>(
            std::make_shared<engine::Resources>(fs::path(SQUID_SOURCE_DIR) / "data"));
        scene->createObject("Main Camera").add<engine::Camera>();
        gm = &scene->createObject("GameManager").add<GameManager>();
    }
    void TearDown() override {
        // The scene goes first, so its components are destroyed while the data folder still points
        // at the save directory.
        scene.reset();
        adapters::resetDataFolder();
        fs::remove_all(saveDir);
    }
    fs::path saveDir;
    std::unique_ptr<engine::Scene> scene;
    // Owned by the scene; it dangles once the scene is reset.
    GameManager* gm = nullptr;
};

}  // namespace

TEST_F(CoreScene, OnlyARemoteAnswerTurnsTheSwitches) {
    adapters::RemoteAnswer cached;
    cached.origin = adapters::ConfigOrigin::cached;
    cached.values = {{"halloween_event", 1}, {"ddd", 1}};
    gm->applyRemoteSettings(cached);
    EXPECT_FALSE(gm->isHalloweenEvent);
    EXPECT_FALSE(gm->isDebugAllowed);
    adapters::RemoteAnswer remote = cached;
    remote.origin = adapters::ConfigOrigin::remote;
    gm->applyRemoteSettings(remote);
    EXPECT_TRUE(gm->isHalloweenEvent);
    EXPECT_TRUE(gm->isDebugAllowed);
    // This answer leaves "ddd" out, and the debug switch still goes off: a key that is absent
    // counts as off and does not keep its earlier value.
    remote.values = {{"halloween_event", 0}};
    gm->applyRemoteSettings(remote);
    EXPECT_FALSE(gm->isHalloweenEvent) << "a later answer overwrites both";
    EXPECT_FALSE(gm->isDebugAllowed);
}

TEST_F(CoreScene, CameraSizeFollowsTheLevelAndScreenSizeIsTheHalfExtent) {
    scene->frame(1.0f / 60);
    ASSERT_TRUE(gm->isInit()) << gm->startupError;
    engine::Camera* cam = engine::Camera::main(*scene);
    // Levels 6 and 7 lie on either side of a change in camera size, from 6 to 8. The level is set
    // directly, so refreshCamera has to be called by hand.
    gm->getSquidGen().current_level = 6;
    gm->refreshCamera();
    EXPECT_EQ(cam->orthographicSize, 6.0f);
    EXPECT_FLOAT_EQ(gm->getScreenSize().y, 6.0f);
    gm->getSquidGen().current_level = 7;
    gm->refreshCamera();
    EXPECT_EQ(cam->orthographicSize, 8.0f);
    EXPECT_FLOAT_EQ(gm->getScreenSize().y, 8.0f) << "kept current when the size changes";
    const engine::Vec2 screen = scene->screenSize();
    EXPECT_FLOAT_EQ(gm->getScreenSize().x, 8.0f * screen.x / screen.y);
}

TEST_F(CoreScene, PauseStopsGameTimeUntilOneResume) {
    gm->pauseGame();
    gm->pauseGame();
    EXPECT_EQ(scene->clock().timeScale, 0.0f);
    EXPECT_TRUE(gm->isPaused());
    gm->resumeGame();
    EXPECT_EQ(scene->clock().timeScale, 1.0f);
    EXPECT_FALSE(gm->isPaused()) << "no nesting: one resume ends any number of pauses";
}

// Without the host's start-up check (a scene built in code), the controller's own first
// frame still refuses unreadable tables: the game stops with the one message.
TEST(GameManagerStartUp, AnUnreadableTableStopsTheGameAtTheFirstFrame) {
    const fs::path dir = test_support::uniqueTempDir("squid-core-tables");
    fs::copy(fs::path(SQUID_SOURCE_DIR) / "data" / "Json", dir / "Json",
             fs::copy_options::recursive);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scene reads it. The tables were copied first, which leaves the real file alone.
    std::ofstream(dir / "Json" / "level_info.json", std::ios::trunc)
        << R"({"level_info_list": [{"level": 1, "level_up_exp": 1e400, "tier": 1}]})";
    adapters::setDataFolder(dir / "save");
    {
        // The inner block ends the scene's life before the data folder is reset and the directory
        // deleted.
        engine::Scene scene(std::make_shared<engine::Resources>(dir));
        scene.createObject("Main Camera").add<engine::Camera>();
        GameManager& gm = scene.createObject("GameManager").add<GameManager>();
        scene.frame(1.0f / 60.0f);
        EXPECT_FALSE(gm.isInit());
        EXPECT_NE(gm.startupError.find("Json/level_info.json: number overflow"), std::string::npos)
            << gm.startupError;
        EXPECT_EQ(scene.application().fatalError, gm.startupError);
    }
    adapters::resetDataFolder();
    fs::remove_all(dir);
}
