/*
 * Runs the audio service inside a whole headless game and checks which sounds it holds and which
 * of them play. Each test begins with start(), which replaces any earlier host and save folder and
 * hands back the manager of the new game. The test then acts through that manager, the interface
 * or the boost, and reads the outcome from isPlaying. No device is opened, so playing time passes
 * only as the test advances the host.
 */
#include "services/audio_manager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "adapters/preferences.hpp"
#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "support/headless_options.hpp"
#include "support/regex.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using core::GameManager;
using services::AudioManager;

namespace {

// The shipped game headless, with the two sound switches stored before it starts.
class AudioGame : public ::testing::Test {
  protected:
    // The host goes before the folder it was told to save into.
    void TearDown() override {
        host.reset();
        saveDir.reset();
    }

    // A new game on a save folder of its own.
    AudioManager& start(int bgmPref = 1, int effectPref = 1) {
        // Dropped by hand first: assigning the new host alone would build it while the old one
        // still lived, and getGm() and getAm() are looked up globally.
        host.reset();
        // The assignment also deletes the previous folder, so no game sees an earlier one's save.
        saveDir = std::make_unique<test_support::ScopedTempDir>("squid-audio");
        host = std::make_unique<app::GameHost>(test_support::headlessOptions(saveDir->path()));
        EXPECT_TRUE(host->start()) << host->error();
        gm = GameManager::getGm();
        EXPECT_NE(gm, nullptr);
        // Both switches go in after start() has made the preferences reachable and before the
        // first frame, in which the audio comes up.
        gm->prefs().setInt(core::kPrefConfigBgm, bgmPref);
        gm->prefs().setInt(core::kPrefConfigEffect, effectPref);
        host->frames(1);  // start-up, with the audio
        AudioManager* am = AudioManager::getAm();
        EXPECT_NE(am, nullptr);
        EXPECT_TRUE(am->isInit());
        EXPECT_EQ(am->backendName(), "silent") << "headless runs never open the device";
        return *am;
    }

    // Which music plays: "bgm", "bgm_powerup", "" for none, or "both".
    static std::string music(const AudioManager& am) {
        // No test expects "both", so two tracks sounding over each other fail whichever comparison
        // is made.
        const bool calm = am.isPlaying(AudioManager::kBgm);
        const bool fast = am.isPlaying(AudioManager::kBgmPowerUp);
        return calm && fast ? "both" : calm ? "bgm" : fast ? "bgm_powerup" : "";
    }

    std::unique_ptr<test_support::ScopedTempDir> saveDir;
    std::unique_ptr<app::GameHost> host;
    GameManager* gm = nullptr;
};

// Every sound key that the code plays, found in the sources, so a new one cannot be
// added without its sound.
std::set<std::string> keysPlayedByTheCode() {
    // Matches a literal after play(gm, or after a constant whose name runs from k to Sound; group
    // 1 is the bare key, so play(gm, "eat2") gives eat2. A key passed in another form is not
    // found.
    const std::regex played(R"((?:play\(gm, |k\w*Sound = )\"([a-z0-9_]+)\")");
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SQUID_SOURCE_DIR) / "src")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".hpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // A named string, because the regex iterators point into it for the whole loop.
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), played), end; it != end; ++it)
            keys.insert((*it)[1]);
    }
    return keys;
}

}  // namespace

TEST_F(AudioGame, EveryKeyTheGamePlaysHasASoundThatLoaded) {
    AudioManager& am = start();
    std::set<std::string> keys = keysPlayedByTheCode();
    // Guards the search itself: if the pattern stopped matching, the loop below would have few
    // keys to check and still pass.
    for (const char* known : {"layer_open", "layer_close", "btn", "error", "bottom_msg", "use_coin",
                              "turtle_reward", "cut_lv2", "cut_gen2", "eat2", "leg_attach"})
        EXPECT_TRUE(keys.contains(known)) << known << " is no longer found in the code";
    keys.insert(std::string(AudioManager::kBgm));
    keys.insert(std::string(AudioManager::kBgmPowerUp));
    for (const std::string& key : keys) EXPECT_TRUE(am.hasSound(key)) << key;
}

TEST_F(AudioGame, TheInterfaceSoundsThroughTheSceneAudio) {
    AudioManager& am = start();
    ASSERT_FALSE(am.isPlaying("btn"));
    ASSERT_TRUE(host->clickUi("layeredUI/floating_panel/top_right/config"));
    EXPECT_TRUE(am.isPlaying("btn"));
}

TEST_F(AudioGame, AnEffectPlayedAgainRestartsInsteadOfBeingIgnored) {
    AudioManager& am = start();
    const float length = 0.32f;  // eat2.wav
    am.play("eat2");
    host->advance(0.2f);
    am.play("eat2");
    // The first play would end at 0.32 s, the second, begun at 0.2 s, at 0.52 s. This step stops
    // at 0.37 s, between the two, and the next at 0.57 s, after both.
    host->advance(length - 0.2f + 0.05f);
    EXPECT_TRUE(am.isPlaying("eat2")) << "the second play sounds its full length";
    host->advance(0.2f);
    EXPECT_FALSE(am.isPlaying("eat2"));
}

TEST_F(AudioGame, AKeyWithoutASoundIsIgnored) {
    AudioManager& am = start();
    am.play("no_such_sound");
    EXPECT_FALSE(am.isPlaying("no_such_sound"));
    EXPECT_FALSE(am.hasSound("no_such_sound"));
    EXPECT_EQ(music(am), "bgm");
}

// The stored switches at start-up, then a boost: music and effects follow their own.
TEST_F(AudioGame, TheStoredSwitchesDecideMusicAndEffectsOnTheirOwn) {
    struct Case {
        int bgm, effect;
        const char* atStart;
        const char* inBoost;
        bool effectSounds;
    };
    const Case cases[] = {
        {1, 1, "bgm", "bgm_powerup", true},
        {1, 0, "bgm", "bgm_powerup", false},
        {0, 1, "", "", true},
        {0, 0, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.bgm << ", effects " << c.effect);
        AudioManager& am = start(c.bgm, c.effect);
        // The flags are the reverse of the preferences: a stored 1 means on, so not muted.
        EXPECT_EQ(am.muteBgmFlag, c.bgm != 1);
        EXPECT_EQ(am.muteEffectFlag, c.effect != 1);
        EXPECT_EQ(music(am), c.atStart);
        am.play("btn");
        EXPECT_EQ(am.isPlaying("btn"), c.effectSounds);
        ASSERT_FALSE(gm->isPaused());
        ASSERT_TRUE(gm->startBoost(false));
        // One check interval and a little more, so the music has had its chance to change; with
        // music off it must stay silent through the boost as well.
        host->advance(AudioManager::kBgmCheckInterval + 0.1f);
        EXPECT_EQ(music(am), c.inBoost);
    }
}

TEST_F(AudioGame, SwitchingMusicActsAtOnceAndEffectsLetWhatSoundsPlayOut) {
    AudioManager& am = start();
    am.muteBgm(true);
    EXPECT_EQ(music(am), "") << "off stops the music at once";
    am.muteBgm(false);
    EXPECT_EQ(music(am), "bgm") << "on starts it at once, not at the next check";

    am.play("use_coin");
    // Muting holds back later plays only: use_coin goes on, while error, asked for under the mute,
    // stays silent until it is played again afterwards.
    am.muteEffect(true);
    EXPECT_TRUE(am.isPlaying("use_coin"));
    am.play("error");
    EXPECT_FALSE(am.isPlaying("error"));
    am.muteEffect(false);
    am.play("error");
    EXPECT_TRUE(am.isPlaying("error"));
}

TEST_F(AudioGame, TheMusicFollowsTheBoostWithinASecondButNotWhilePaused) {
    AudioManager& am = start();
    ASSERT_EQ(music(am), "bgm");
    ASSERT_TRUE(gm->startBoost(false));
    EXPECT_EQ(music(am), "bgm") << "the switch waits for the next check";
    host->advance(AudioManager::kBgmCheckInterval + 0.1f);
    EXPECT_EQ(music(am), "bgm_powerup");

    // Paused before the boost stops, so no check can run between the two and change the music
    // early.
    gm->pauseGame();
    gm->stopBoost();
    host->advance(3.0f);
    EXPECT_EQ(music(am), "bgm_powerup") << "paused, the music plays on unchanged";
    gm->resumeGame();
    host->advance(AudioManager::kBgmCheckInterval + 0.1f);
    EXPECT_EQ(music(am), "bgm");
}
