/*
 * These tests boot the whole game headless on a fresh save folder and check start-up, saving,
 * resetting and the fish arrows, both through the game manager and through the files left on disk.
 * The fixture owns the folder and the host: one helper builds a host, another quits and destroys
 * it, and a later start in the same test reads what the earlier one wrote. Time moves when a test
 * runs frames or seconds, so a save or a fade can be checked just before and just after it is due.
 * After a restart or a rebuilt scene the manager is fetched again rather than reused.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "support/welcome.hpp"

#include <filesystem>

#include "adapters/preferences.hpp"
#include "adapters/save_store.hpp"
#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "core/time_text.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_system.hpp"
#include "world/fish_in_game.hpp"
#include "world/fish_indicator.hpp"
#include "world/pool_manager.hpp"

namespace fs = std::filesystem;
using core::GameManager;

namespace {

// Runs the real game headless on a save folder of its own; a test may quit and start
// again on the same folder.
class Game : public ::testing::Test {
  protected:
    void SetUp() override {
        saveDir = test_support::uniqueTempDir("squid-game");
        // Leaves no folder at all, not an empty one, so a test that writes a file before its first
        // start() has to create the folder itself.
        fs::remove_all(saveDir);
    }
    void TearDown() override {
        // The host ends before its folder goes, so whatever it does on the way out happens while
        // the folder is still there.
        host.reset();
        fs::remove_all(saveDir);
    }
    static inline const fs::path kData = fs::path(SQUID_SOURCE_DIR) / "data";
    GameManager& start(fs::path dataDir = kData,
                       test_support::Welcome welcome = test_support::Welcome::skip) {
        app::HostOptions o;
        o.headless = true;
        o.dataDir = std::move(dataDir);
        o.saveDir = saveDir;
        // The new host is built before the assignment destroys an old one, so a test that starts
        // twice ends the first host beforehand; otherwise two would share the save folder for a
        // moment.
        host = std::make_unique<app::GameHost>(o);
        // ASSERT macros need a function that returns void, so a failed start is only recorded here
        // and the helper goes on.
        EXPECT_TRUE(host->start()) << host->error();
        host->frames(1);  // the controller's first frame runs its start-up
        GameManager* gm = GameManager::getGm();
        EXPECT_NE(gm, nullptr);
        if (gm && welcome == test_support::Welcome::skip) test_support::skipWelcome(*gm);
        return *gm;
    }
    // Ends the game in an orderly way and then destroys the host, so the next start() can only
    // know what was written to disk.
    void quitAndForget() {
        host->quit();
        host.reset();
    }
    fs::path saveFile() const { return saveDir / "encSaveData.es3"; }

    fs::path saveDir;
    std::unique_ptr<app::GameHost> host;
};

}  // namespace

TEST_F(Game, FirstStartMakesANewSquidAndUnlocksTheFreeFish) {
    // With the welcome left alone, the manager is checked just as start-up made it.
    GameManager& gm = start(kData, test_support::Welcome::show);
    ASSERT_TRUE(gm.isInit()) << gm.startupError;
    EXPECT_TRUE(gm.isFirstSquid);
    const core::SquidGeneration& g = gm.getSquidGen();
    EXPECT_EQ(g.current_generation, 1);
    EXPECT_EQ(g.current_level, 1);
    EXPECT_EQ(g.current_tier, 1);
    EXPECT_FALSE(g.hasSavedPosition());
    for (const core::Fish& fish : gm.data().fishInfoList()) {
        const core::FishLevel* unlocked = gm.fishLevel.find(fish.key);
        // All three conditions must hold, and the check works both ways: a level 1 fish with an
        // unlock price of 50 must have no entry, just as a free one must have one.
        const bool free = !fish.is_charged_fish && fish.level == 1 && fish.unlock_coin <= 0;
        EXPECT_EQ(unlocked != nullptr, free) << fish.key;
        if (unlocked) {
            // An unlocked fish starts at level 0, except plankton, whose first level the manager
            // sets.
            EXPECT_EQ(unlocked->level, fish.key == "plankton" ? gm.startPlanktonLevel : 0)
                << fish.key;
        }
    }
    EXPECT_FALSE(fs::exists(saveFile())) << "nothing is written before the first save";
}

// The cover is up from the first frame, hides the whole sea and takes every press, and
// lifts after 3 s of real time, paused or not.
TEST_F(Game, TheStartUpCoverHidesTheSeaForItsFirstThreeSeconds) {
    GameManager& gm = start();
    ASSERT_TRUE(gm.isInit()) << gm.startupError;
    const engine::GameObject* cover = host->scene().find("layeredUI/cut_scene/loading");
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->activeInHierarchy());
    const auto* art = cover->get<engine::UiImage>();
    ASSERT_NE(art, nullptr);
    EXPECT_NE(art->sprite(), nullptr);
    const engine::UiSystem* ui = engine::UiSystem::find(host->scene());
    ASSERT_NE(ui, nullptr);
    // On the 540 by 960 screen these are two opposite corners, the middle and a spot over the sea
    // on the left. A hit on a child of the cover counts too, since the press still does not get
    // through.
    for (const engine::Vec2 point : {engine::Vec2{2, 2}, {270, 480}, {538, 958}, {100, 700}}) {
        const auto hit = ui->hitTest(point);
        ASSERT_TRUE(hit.has_value()) << point.x << ", " << point.y;
        EXPECT_TRUE(hit->target == cover || hit->target->isChildOf(*cover))
            << hit->target->name() << " at " << point.x << ", " << point.y;
    }

    // A drag on the cover does not steer the squid.
    const engine::Vec2 squidAt = gm.getSquidInGame()->gameObject().position();
    host->pressPointer({270, 700});
    host->movePointer({370, 700});
    host->advance(1.0f);
    host->releasePointer();
    EXPECT_LT(engine::distance(gm.getSquidInGame()->gameObject().position(), squidAt), 0.5f);

    // From here game time stands still, so the cover can only lift if it counts real time.
    gm.pauseGame();
    // These 63 frames have already run, so 111 more bring the total to 174. The 12 after that make
    // 186, or 3.1 s, which puts the 3 s mark between the two checks.
    const int framesRun = 1 + 1 + 60 + 1;  // start, press, drag, release
    host->frames(174 - framesRun);         // 2.9 s of real time since the first frame
    EXPECT_TRUE(cover->activeInHierarchy());
    host->frames(12);
    EXPECT_FALSE(cover->activeInHierarchy()) << "the cover counts real time";
}

TEST_F(Game, SaveAndRestartKeepsTheProgressInOrder) {
    {
        GameManager& gm = start();
        gm.getSquidGen().current_level = 3;
        gm.getSquidGen().current_coin = 1234;
        // Shrimp goes in before plankton on purpose: a save that sorted its keys would bring them
        // back the other way round.
        gm.fishCount.add({"shrimp", 7});
        gm.fishCount.add({"plankton", 2});
        gm.chargedList.add({"cat", "pet"});
        gm.chargedList.add({"s_sunfish", "fish"});
        quitAndForget();
    }
    ASSERT_TRUE(fs::exists(saveFile()));
    GameManager& gm = start();
    EXPECT_FALSE(gm.isFirstSquid);
    EXPECT_EQ(gm.getSquidGen().current_level, 3);
    EXPECT_EQ(gm.getSquidGen().current_coin, 1234);
    ASSERT_EQ(gm.fishCount.size(), 2u);
    EXPECT_EQ(gm.fishCount.begin()->key, "shrimp");
    ASSERT_EQ(gm.chargedList.size(), 2u);
    EXPECT_EQ(gm.chargedList.begin()->key, "cat");
    EXPECT_EQ(std::next(gm.chargedList.begin())->key, "s_sunfish");
}

// Nothing was bought in this run, so the charged list is empty and its key must be missing
// altogether, while the squid and fish level records are written.
TEST_F(Game, AnEmptyLedgerWritesNoKey) {
    start();
    quitAndForget();
    adapters::SaveStore store({saveFile()});
    ASSERT_EQ(store.open(), adapters::SaveStore::OpenResult::loaded);
    EXPECT_TRUE(store.exists(core::kSaveSquidGeneration));
    EXPECT_TRUE(store.exists(core::kSaveFishLevel));
    EXPECT_FALSE(store.exists(core::kSaveChargedList));
}

TEST_F(Game, AutosaveComesAfter300SecondsOfGameTimeAndNotWhilePaused) {
    GameManager& gm = start();
    gm.pauseGame();
    host->advance(400.0f);
    EXPECT_FALSE(fs::exists(saveFile())) << "paused time does not count";
    gm.resumeGame();
    // By now 690 s have gone by, but only the 290 s of unpaused time count. The next 15 s make 305
    // and pass the mark.
    host->advance(290.0f);
    EXPECT_FALSE(fs::exists(saveFile()));
    host->advance(15.0f);
    gm.waitForSave();  // written off the main thread
    EXPECT_TRUE(fs::exists(saveFile()));
}

TEST_F(Game, BackgroundSavesAndQuitAlsoWritesTheQuitTime) {
    start();
    // No waitForSave() follows, so unlike the autosave this file must be on disk by the time
    // background() returns.
    host->background();
    EXPECT_TRUE(fs::exists(saveFile()));
    // With the first file gone, the one found after the quit can only come from the quit itself.
    fs::remove(saveFile());
    const auto quitAt =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + std::chrono::hours{9};
    // The quit time is taken from the host's wall clock, so setting it makes the stored value
    // predictable.
    host->setWallClock(quitAt);
    quitAndForget();
    EXPECT_TRUE(fs::exists(saveFile()));
    adapters::Preferences prefs(saveDir / "preferences.json");
    const std::string written = prefs.getString(core::kPrefQuitTime);
    // The text is parsed back rather than compared, so the check does not depend on how the time
    // is spelled in the file.
    EXPECT_EQ(core::parseStoredTime(written), quitAt) << written;
}

TEST_F(Game, AResetStartsLikeAFirstStart) {
    {
        GameManager& gm = start();
        gm.getSquidGen().current_level = 5;
        gm.saveData();
        // A reset has to clear the preferences as well as the save file, so one is set here to be
        // missed later.
        gm.prefs().setInt(core::kPrefTutoCoin, 1);
        gm.resetGame();
        host->frames(2);  // the host rebuilds the scene, whose controller starts anew
    }
    // The rebuilt scene brings a new start-up, so the manager is looked up again instead of using
    // the reference from the block above.
    GameManager* gm = GameManager::getGm();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->isInit());
    EXPECT_EQ(gm->getSquidGen(), core::SquidGeneration{});
    EXPECT_EQ(gm->prefs().getInt(core::kPrefTutoCoin, 0), 0);
    EXPECT_TRUE(gm->isFirstSquid);
    EXPECT_FALSE(fs::exists(saveFile())) << "the reset erased the save file";
}

// The host serves a quit (or the frame's autosave) before the reload that a reset asks
// for; neither may write the erased progress back.
TEST_F(Game, NothingWritesTheOldProgressBetweenAResetAndTheReload) {
    // The game ends before the reload in two ways: by a quit straight after the reset, or by a
    // save and a move to the background followed by the end of the host. Each would normally write
    // the file.
    for (const bool quitAtOnce : {false, true}) {
        GameManager& gm = start();
        gm.getSquidGen().current_level = 5;
        gm.getSquidGen().current_coin = 1422;
        gm.saveData();
        gm.waitForSave();  // the write happens off the main thread
        ASSERT_TRUE(fs::exists(saveFile()));
        gm.resetGame();
        if (quitAtOnce) {
            quitAndForget();
        } else {
            gm.saveData();
            host->background();
            host.reset();
        }
        EXPECT_FALSE(fs::exists(saveFile())) << "quit at once: " << quitAtOnce;
        adapters::Preferences prefs(saveDir / "preferences.json");
        EXPECT_FALSE(prefs.hasKey(core::kPrefQuitTime)) << "quit at once: " << quitAtOnce;
        GameManager& again = start(kData, test_support::Welcome::show);
        EXPECT_TRUE(again.isFirstSquid);
        EXPECT_EQ(again.getSquidGen(), core::SquidGeneration{});
        host.reset();
        // The second pass must begin without a folder, as SetUp left it for the first.
        fs::remove_all(saveDir);
    }
}

TEST_F(Game, AnUnreadableProgressRecordStartsANewSquidAndIsKeptAside) {
    fs::create_directories(saveDir);
    {
        adapters::SaveStore store({saveFile()});
        store.open();
        // The store itself is well formed and opens; only the text inside this one record cannot
        // be read. That separates a damaged record from a damaged file.
        store.putString(core::kSaveSquidGeneration, "{ not a record");
        ASSERT_TRUE(store.save());
    }
    GameManager& gm = start(kData, test_support::Welcome::show);
    EXPECT_TRUE(gm.isFirstSquid);
    EXPECT_EQ(gm.getSquidGen(), core::SquidGeneration{});
    // This quit saves the new squid under the usual key, so the old text survives only if start-up
    // has copied it to another key.
    quitAndForget();
    adapters::SaveStore store({saveFile()});
    ASSERT_EQ(store.open(), adapters::SaveStore::OpenResult::loaded);
    EXPECT_EQ(store.loadString("squid_generation_damaged").value_or(""), "{ not a record");
}

// Arrows to fish off screen come from the pool; never more are out than the game shows,
// however long the squid scans.
TEST_F(Game, NoMoreArrowsAreOutThanTheGameShows) {
    GameManager& gm = start();
    // Walks every object of the scene with a stack of its own and counts the arrows that are
    // really showing. Matching the start of the name also catches copies whose names carry a
    // suffix, and pooled arrows that are switched off do not count.
    const auto arrowsOut = [this] {
        int n = 0;
        for (const auto& root : host->scene().roots()) {
            std::vector<const engine::GameObject*> stack{root.get()};
            while (!stack.empty()) {
                const engine::GameObject* o = stack.back();
                stack.pop_back();
                if (o->name().starts_with("indicator") && o->activeInHierarchy()) ++n;
                for (const auto& c : o->children()) stack.push_back(c.get());
            }
        }
        return n;
    };
    for (int i = 0; i < 6; ++i) {
        host->advance(10.0f);
        EXPECT_LE(arrowsOut(), gm.indicatorCount) << "after " << (i + 1) * 10 << " s";
    }
}

// An arrow rides a ring one unit inside the view's half width, towards its fish; a fish
// that leaves the sea gives it up at the next physics step, and it fades back to the pool
// on real time, paused or not.
TEST_F(Game, AnArrowPointsAtItsFishUntilTheFishIsGone) {
    GameManager& gm = start();
    host->advance(4.0f);
    const engine::Vec2 squid = gm.getSquidInGame()->gameObject().position();
    const engine::Vec2 half = gm.getScreenSize();
    // A fish well out of view, so it stays out for the few frames the test looks.
    world::FishInGame* fish = nullptr;
    for (const auto& [key, list] : gm.zoneFishList)
        for (const auto& ref : list) {
            // The first match is kept and the rest are passed over, as are empty references and
            // fish that are switched off.
            if (fish || !ref || !ref->activeInHierarchy()) continue;
            const engine::Vec2 d = ref->position() - squid;
            // Two units beyond the view on either axis are enough. With a half width of 5, a fish
            // 7.5 units to the side qualifies and one at 6.5 does not, unless it is far enough up
            // or down.
            if (std::abs(d.x) > half.x + 2.0f || std::abs(d.y) > half.y + 2.0f)
                fish = ref->get<world::FishInGame>();
        }
    ASSERT_NE(fish, nullptr);
    const auto templ = gm.resourceTemplateLoad("UI/indicator");
    ASSERT_NE(templ, nullptr);
    // The arrow is taken straight from the pool, so the test does not depend on the squid's own
    // scan handing one out for this fish.
    engine::GameObject* arrowObj = world::PoolManager::Spawn(*templ, {}, 0.0f, nullptr);
    ASSERT_NE(arrowObj, nullptr);
    auto* arrow = arrowObj->get<world::FishIndicator>();
    ASSERT_NE(arrow, nullptr);

    arrow->init(*fish);
    host->frames(3);
    ASSERT_TRUE(arrow->isActive());
    // The squid may have moved during those frames, so its position is read again; the ring is
    // centred on where it is now.
    const engine::Vec2 s = gm.getSquidInGame()->gameObject().position();
    const engine::Vec2 toFish = fish->gameObject().position() - s;
    const engine::Vec2 toArrow = arrowObj->position() - s;
    EXPECT_NEAR(toArrow.length(), half.x - 1.0f, 0.05f);
    // A positive dot product means less than a right angle between the two directions. The length
    // alone would also accept an arrow on the opposite side.
    EXPECT_GT(toArrow.x * toFish.x + toArrow.y * toFish.y, 0.0f) << "on the fish's side";

    fish->gameObject().setActive(false);
    host->frames(2);
    EXPECT_FALSE(arrow->isActive()) << "its fish is gone: released";
    gm.pauseGame();
    // Letting go of the fish and returning to the pool are two steps: the arrow is no longer
    // active, but its object stays switched on until the fade ends.
    EXPECT_TRUE(arrowObj->activeSelf()) << "still fading out";
    host->advance(1.1f);
    EXPECT_FALSE(arrowObj->activeSelf()) << "faded on real time and back in the pool";
}
