/*
 * Drives the game's user interface the way a player would, through the back key, clicks on object
 * paths and toggle calls, and reads the result from open states, label texts, stored preferences
 * and the pause flag. Time moves by explicit calls on host: advance for seconds, frames for single
 * frames and setWallClock for the date. The tests work through the fixture's gm and um pointers. A
 * restart puts a new game manager in place, so a test that restarts the game has to fetch both
 * pointers again before it goes on.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "adapters/localization.hpp"
#include "adapters/preferences.hpp"
#include "core/store_keys.hpp"
#include "engine/application.hpp"
#include "engine/format.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_image.hpp"
#include "ui_fixture.hpp"

namespace {

using Shell = test_support::ShippedUi;

// One row of the back key table. The openers are std::function so that a row can carry its own
// lambda, and closedInOrder holds object paths that isOpen can look up after a press.
struct BackCase {
    const char* name;
    std::function<void(ui::UIManager&)> open;
    std::vector<const char*> closedInOrder;  // what each press closes, first to last
};

}  // namespace

// Dialogs close before panels, each list in its own order; only with nothing of either list
// open does the back key ask to quit.
TEST_F(Shell, TheBackKeyClosesTheFirstOpenDialogThenTheFirstOpenPanel) {
    // The rows run one after another in the same game, so a row has to list everything it opens; a
    // panel left out of closedInOrder would still be open when the quit dialog is expected.
    const std::vector<BackCase> cases = {
        {"quit over settings",
         [](ui::UIManager& u) {
             u.toggleConfig(true);
             u.toggleQuit(true);
         },
         {"confirm_layer/quit", "layer_panel/config"}},
        {"code dialog over settings",
         [](ui::UIManager& u) {
             u.toggleConfig(true);
             u.toggleCode(true);
         },
         {"confirm_layer/code", "layer_panel/config"}},
        {"boost offer before fish book",
         [](ui::UIManager& u) {
             u.toggleFishBook(true);
             u.toggleAds(true);
         },
         {"layer_panel/ads", "layer_panel/fish_book"}},
        {"boost information before the reward box and pets",
         [](ui::UIManager& u) {
             u.togglePetList(true);
             u.toggleBox(true, "coin", 10, 3);
             u.toggleBoostInfo(true);
         },
         {"layer_panel/boost_info", "layer_panel/box", "layer_panel/pet"}},
        {"event notice, generation info, fish book",
         [](ui::UIManager& u) {
             u.toggleFishBook(true);
             u.toggleGenerationInfo(true);
             u.toggleHalloween(true);
         },
         {"layer_panel/halloween", "layer_panel/gene_info", "layer_panel/fish_book"}},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(*um);
        for (const char* path : c.closedInOrder) {
            // Checked before the press as well as after it, so one press that closed two entries
            // fails at the next path. With boost_info, box and pet open, the first press may take
            // boost_info and must leave box for the second.
            ASSERT_TRUE(isOpen(path)) << path;
            back();
            EXPECT_FALSE(isOpen(path)) << path;
        }
        // The press that closed the last entry must not also bring up the quit dialog. The next
        // press opens it and one more closes it, so a row with three paths takes five presses and
        // leaves an empty screen for the next row.
        EXPECT_FALSE(isOpen("confirm_layer/quit"));
        back();
        EXPECT_TRUE(isOpen("confirm_layer/quit")) << "nothing left open: the quit dialog";
        back();
        EXPECT_FALSE(isOpen("confirm_layer/quit"));
        EXPECT_FALSE(host->quitRequested()) << "the back key never quits";
        // A pause left over here would carry into the next row, since the game is not restarted
        // between rows.
        EXPECT_FALSE(gm->isPaused());
    }
}

TEST_F(Shell, TheBackKeyRunsNoDialogCallbackAndLeavesTheDebugPanelOpen) {
    // One counter serves the confirm dialog's two callbacks and the info dialog's one, so a single
    // zero at the end covers all three.
    int calls = 0;
    um->toggleConfirm(
        true, "t", "d", [&] { ++calls; }, [&] { ++calls; });
    back();
    EXPECT_FALSE(isOpen("confirm_layer/confirm"));
    um->toggleInfo(true, "t", "d", [&] { ++calls; });
    back();
    EXPECT_FALSE(isOpen("confirm_layer/info"));
    EXPECT_EQ(calls, 0);

    // The back key passes over the debug panel, finds nothing else to close and opens the quit
    // dialog in that same press.
    um->toggleDebug(true);
    back();
    EXPECT_TRUE(isOpen("layer_panel/debug")) << "testers leave it through its buttons";
    EXPECT_TRUE(isOpen("confirm_layer/quit"));
}

TEST_F(Shell, DecliningTheReviewByBackKeyAsksOnceMoreThenRemembers) {
    // The first press swaps the request for the follow-up dialog and stores nothing yet; the
    // second closes the follow-up and stores the "T".
    um->toggleReview(true);
    back();
    EXPECT_FALSE(isOpen("confirm_layer/review"));
    EXPECT_TRUE(isOpen("confirm_layer/review_n"));
    // The default "F" makes a key that was never written read as not done, so this holds whether
    // the key is missing or holds something else.
    EXPECT_NE(gm->prefs().getString("is_review_done", "F"), "T");
    back();
    EXPECT_FALSE(isOpen("confirm_layer/review_n"));
    EXPECT_EQ(gm->prefs().getString("is_review_done", "F"), "T");
}

// The confirm dialog is gone when its callback runs; the info dialog is still up.
TEST_F(Shell, ConfirmClosesBeforeItsCallbackAndInfoAfterIt) {
    // Starts as true, the wrong answer, so a callback that never ran would fail the check below
    // just as one that ran too early would.
    bool confirmShownInCallback = true;
    int cancels = 0;
    um->toggleConfirm(
        true, "Title", "Desc", [&] { confirmShownInCallback = isOpen("confirm_layer/confirm"); },
        [&] { ++cancels; });
    EXPECT_EQ(textAt("confirm_layer/confirm/panel/title"), "Title");
    EXPECT_EQ(textAt("confirm_layer/confirm/panel/desc/text"), "Desc");
    ASSERT_TRUE(click("confirm_layer/confirm/ok"));
    EXPECT_FALSE(confirmShownInCallback);
    EXPECT_EQ(cancels, 0) << "earlier actions were replaced, not added to";

    // Reused with new callbacks: only the new ones run.
    int oks = 0;
    um->toggleConfirm(
        true, "T", "D", [&] { ++oks; }, nullptr);
    ASSERT_TRUE(click("confirm_layer/confirm/ok"));
    EXPECT_EQ(oks, 1);
    EXPECT_FALSE(confirmShownInCallback);

    // Starts as false for the same reason as above, with the expected answer turned round: the
    // info dialog has to be seen open from inside its callback.
    bool infoShownInCallback = false;
    um->toggleInfo(true, "I", "D", [&] { infoShownInCallback = isOpen("confirm_layer/info"); });
    ASSERT_TRUE(click("confirm_layer/info/cancel"));
    EXPECT_TRUE(infoShownInCallback);
    EXPECT_FALSE(isOpen("confirm_layer/info"));
    EXPECT_FALSE(gm->isPaused());
}

TEST_F(Shell, ADialogOverAPanelKeepsThePanelsPause) {
    um->toggleConfig(true);
    EXPECT_TRUE(gm->isPaused());
    // The dialog opens while the panel already holds the pause, so closing it has to put back the
    // paused state it found rather than simply resume.
    um->toggleConfirm(true, "t", "d", nullptr, nullptr);
    um->toggleConfirm(false, {}, {}, nullptr, nullptr);
    EXPECT_TRUE(gm->isPaused()) << "the settings panel is still open underneath";
    um->toggleConfig(false);
    EXPECT_FALSE(gm->isPaused());

    // Alone, a dialog pauses and resumes; over a pause it leaves the pause as it was.
    um->toggleQuit(true);
    EXPECT_TRUE(gm->isPaused());
    um->toggleQuit(false);
    EXPECT_FALSE(gm->isPaused());
    gm->pauseGame();
    um->toggleQuit(true);
    EXPECT_TRUE(gm->isPaused());
}

// One pause flag for the whole panel layer: closing either of two open panels resumes.
TEST_F(Shell, ClosingOneOfTwoPanelsResumesTheGame) {
    um->toggleConfig(true);
    um->toggleBoostInfo(true);
    um->toggleBoostInfo(false);
    // The flag goes off although the settings panel is still open. Dialogs behave differently:
    // closing one over a panel keeps the panel's pause.
    EXPECT_FALSE(gm->isPaused());
    EXPECT_TRUE(isOpen("layer_panel/config"));
    EXPECT_FALSE(isOpen("bg")) << "the shared dimmed background went with it";
}

TEST_F(Shell, PanelsPopOpenOnRealTimeWhileTheGameIsPaused) {
    um->toggleConfig(true);
    engine::GameObject& panel = object("layer_panel/config");
    // The pop starts at 0.9 of full size, passes 1 on the way and settles at exactly 1. The game
    // is paused by the open panel, so an animation on the game clock would stay at 0.9.
    EXPECT_FLOAT_EQ(panel.localScale().x, 0.9f);
    host->advance(0.25f);
    EXPECT_GT(panel.localScale().x, 1.0f) << "back-out overshoots half way";
    // Together with the 0.25 s before, this puts the panel at 0.55 s, when the pop has to be over.
    host->advance(0.3f);
    EXPECT_FLOAT_EQ(panel.localScale().x, 1.0f);
    EXPECT_TRUE(gm->isPaused());
    EXPECT_TRUE(isOpen("bg"));
}

// A message while one shows is dropped, not queued; each lasts 2 s of real time.
TEST_F(Shell, ASecondMessageDuringTheFirstIsDropped) {
    // With the game clock standing still, the message can only go away if its timer runs on real
    // time.
    gm->pauseGame();
    um->setMsg("first");
    host->advance(1.0f);
    // Sent 1 s into the first message, it must neither replace the text nor restart the timer. The
    // checks then fall at 1.9 s, still shown, and 2.1 s, gone; a restarted timer would have kept
    // the message up until 3 s.
    um->setMsg("second");
    EXPECT_EQ(textAt("confirm_layer/msg/text"), "first");
    host->advance(0.9f);
    EXPECT_TRUE(isOpen("confirm_layer/msg"));
    host->advance(0.2f);
    EXPECT_FALSE(isOpen("confirm_layer/msg")) << "2 s from its own start, paused or not";
    um->setMsg("third");
    EXPECT_EQ(textAt("confirm_layer/msg/text"), "third");
    EXPECT_TRUE(isOpen("confirm_layer/msg"));
}

TEST_F(Shell, QuitOkQuitsAndCancelCloses) {
    back();
    ASSERT_TRUE(isOpen("confirm_layer/quit"));
    ASSERT_TRUE(click("confirm_layer/quit/cancel"));
    EXPECT_FALSE(isOpen("confirm_layer/quit"));
    EXPECT_FALSE(host->quitRequested());
    back();
    ASSERT_TRUE(click("confirm_layer/quit/ok"));
    // One frame runs between the click and the check, which leaves room for the quit to take
    // effect on the next frame.
    host->frames(1);
    EXPECT_TRUE(host->quitRequested());
}

TEST_F(Shell, TheCountDownPopsOnTheGameClock) {
    um->initCountDown();
    um->setCountDown(3);
    EXPECT_TRUE(isOpen("count_down"));
    EXPECT_EQ(textAt("count_down/counter"), "3");
    engine::GameObject& counter = object("count_down/counter");
    // The number appears at double size and shrinks to 1 within 0.6 s of game time.
    EXPECT_FLOAT_EQ(counter.localScale().x, 2.0f);
    gm->pauseGame();
    // This is longer than the 0.6 s that suffice for the whole shrink below, so a pop on real time
    // would be finished by now and fail the next check.
    host->advance(1.0f);
    EXPECT_FLOAT_EQ(counter.localScale().x, 2.0f) << "it stands still while paused";
    gm->resumeGame();
    host->advance(0.6f);
    EXPECT_FLOAT_EQ(counter.localScale().x, 1.0f);
    um->toggleCountDown(false);
    EXPECT_FALSE(isOpen("count_down"));
}

TEST_F(Shell, TheCodeDialogOpensTheDebugPanelOnlyForTheRightCodeWhereTestingIsAllowed) {
    // One attempt: the typed text, whether this build allows the debug panel, and which of the two
    // panels should be open after pressing ok.
    struct Case {
        const char* typed;
        bool debugAllowed;
        bool settingsStay, debugOpens;
    };
    // The third row has the right letters in capitals and counts as wrong, so the comparison is
    // case-sensitive. The right code closes the settings in both of its rows, but the debug panel
    // opens only in the one where isDebugAllowed is set.
    for (const Case c : {Case{"abc", true, true, false}, Case{"", true, true, false},
                         Case{"QZX", true, true, false}, Case{"qzx", false, false, false},
                         Case{"qzx", true, false, true}}) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        gm->isDebugAllowed = c.debugAllowed;
        // A message lasts 2 s and a new one is dropped while it shows. Without this wait the
        // second row would still read the first row's text.
        host->advance(2.1f);  // any earlier message has gone
        ASSERT_TRUE(click("floating_panel/top_right/config"));
        ASSERT_TRUE(click("layer_panel/config/panel/wrapper/section3/btn/code"));
        ASSERT_TRUE(isOpen("confirm_layer/code"));
        object("confirm_layer/code/panel/desc/input").get<engine::InputField>()->setText(c.typed);
        ASSERT_TRUE(click("confirm_layer/code/ok"));
        EXPECT_FALSE(isOpen("confirm_layer/code"));
        EXPECT_EQ(isOpen("layer_panel/config"), c.settingsStay);
        EXPECT_EQ(isOpen("layer_panel/debug"), c.debugOpens);
        if (c.settingsStay) {
            // The expected text comes from the same translation key with the typed text filled in,
            // so the test does not depend on the wording. The empty code gets an answer too.
            EXPECT_EQ(textAt("confirm_layer/msg/text"),
                      engine::format(gm->localization().translate("code_unknown_msg"), c.typed));
        }
        // Closes whichever panel the row left open, so the next row again starts from the button
        // that opens the settings.
        um->toggleDebug(false);
        um->toggleConfig(false);
    }
}

// First launch: music, effects and reminders on, battery saving off, and nothing stored
// by setting them up; a switch stores its state and takes effect at once.
TEST_F(Shell, SettingsSwitchesShowTheStoredSettingsAndApplyChangesAtOnce) {
    const char* base = "layer_panel/config/panel/wrapper/section2/toggle/";
    struct Switch {
        const char* name;
        const char* pref;
        bool onAtFirst;
    };
    // The stored key cannot be built from the object's name: push is kept under cfg_noti, without
    // the config_ prefix that the other three share.
    const Switch switches[] = {{"bgm", "config_bgm", true},
                               {"effect", "config_effect", true},
                               {"battery", "config_battery", false},
                               {"push", "cfg_noti", true}};
    um->toggleConfig(true);
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        const auto* toggle = object(std::string(base) + s.name).get<engine::Toggle>();
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->isOn(), s.onAtFirst);
        // Giving a switch its starting position must not count as a change by the player. If it
        // did, merely opening the settings would write all these keys.
        EXPECT_FALSE(gm->prefs().hasKey(s.pref)) << "setting the switch up stored nothing";
    }
    EXPECT_EQ(host->scene().application().targetFrameRate, 60);
    ASSERT_TRUE(click(std::string(base) + "battery"));
    // The default passed is the opposite of the expected value, so a key that was never written
    // fails. The music check below does the same, with default 1 and expected 0.
    EXPECT_EQ(gm->prefs().getInt("config_battery", 0), 1);
    // Battery saving lowers the target frame rate from 60 to 45, and switching it off again must
    // bring 60 back without a restart.
    EXPECT_EQ(host->scene().application().targetFrameRate, 45);
    ASSERT_TRUE(click(std::string(base) + "battery"));
    EXPECT_EQ(host->scene().application().targetFrameRate, 60);
    ASSERT_TRUE(click(std::string(base) + "bgm"));
    EXPECT_EQ(gm->prefs().getInt("config_bgm", 1), 0);
}

// Asked once a day at most, only of a player who came back another day and grew past the
// first level and generation; never again once declined.
TEST_F(Shell, TheReviewRequestComesAtMostOnceADayToAPlayerWhoCameBack) {
    const auto morning =
        std::chrono::sys_days{std::chrono::year{2026} / 5 / 2} + std::chrono::hours{9};
    host->setWallClock(morning);
    core::SquidGeneration& sg = gm->getSquidGen();
    struct Case {
        const char* what;
        int day, generation, level;
        bool shown;
    };
    // The first three rows each break one condition: day 0, generation 1 or level 1. The row that
    // meets them all stands last because showing the request starts the one-day limit, and its
    // open dialog is what the clicks below act on.
    for (const Case c :
         {Case{"on the first day", 0, 2, 3, false}, Case{"in the first generation", 2, 1, 3, false},
          Case{"at the first level", 2, 2, 1, false},
          Case{"a player who came back", 2, 2, 3, true}}) {
        SCOPED_TRACE(c.what);
        gm->enSaveInt(std::string(core::kSaveAttendanceDay), c.day);
        sg.current_generation = c.generation;
        sg.current_level = c.level;
        EXPECT_EQ(um->showReviewRequest(), c.shown);
        EXPECT_EQ(isOpen("confirm_layer/review"), c.shown);
    }
    // Accepted, then "not now": it comes back a day later.
    ASSERT_TRUE(click("confirm_layer/review/ok"));
    ASSERT_TRUE(click("confirm_layer/review_y/cancel"));
    EXPECT_NE(gm->prefs().getString("is_review_done", "F"), "T");
    // From 09:00, 23 hours on is 08:00 of the next date and still refused, while 25 hours on is
    // 10:00 and allowed. The limit is therefore elapsed time and not a change of date.
    host->setWallClock(morning + std::chrono::hours(23));
    EXPECT_FALSE(um->showReviewRequest()) << "within a day";
    host->setWallClock(morning + std::chrono::hours(25));
    gm->enSaveInt(std::string(core::kSaveAttendanceDay), 2);  // the calendar counts its own day
    ASSERT_TRUE(um->showReviewRequest());
    // Agreed: the store page opens and it is never asked again.
    ASSERT_TRUE(click("confirm_layer/review/ok"));
    ASSERT_TRUE(click("confirm_layer/review_y/ok"));
    EXPECT_EQ(host->scene().application().lastOpenedUrl,
              "market://details?id=" + host->scene().application().identifier);
    EXPECT_EQ(gm->prefs().getString("is_review_done", "F"), "T");
    // Clears the stored answer so that the declining path can run in the same test. The clock then
    // moves to 50 hours, 25 after the last showing, which clears the one-day limit.
    gm->prefs().setString("is_review_done", "F");
    host->setWallClock(morning + std::chrono::hours(50));
    gm->enSaveInt(std::string(core::kSaveAttendanceDay), 2);
    ASSERT_TRUE(um->showReviewRequest());
    // Declined and closed: never again.
    ASSERT_TRUE(click("confirm_layer/review/cancel"));
    ASSERT_TRUE(click("confirm_layer/review_n/cancel"));
    EXPECT_EQ(gm->prefs().getString("is_review_done", "F"), "T");
    host->setWallClock(morning + std::chrono::hours(72));
    gm->enSaveInt(std::string(core::kSaveAttendanceDay), 3);
    EXPECT_FALSE(um->showReviewRequest());
}

TEST_F(Shell, ClosingTheEventNoticeCountsAsRead) {
    EXPECT_EQ(gm->prefs().getInt("event_halloween_info", 0), 0);
    um->toggleHalloween(true);
    // Closed by the back key, so the read mark does not depend on the panel's own close button.
    back();
    EXPECT_FALSE(isOpen("layer_panel/halloween"));
    EXPECT_EQ(gm->prefs().getInt("event_halloween_info", 0), 1);
}

// A language button asks first, then restarts the game in its language and brings the
// player back to the settings; the one in use does nothing.
TEST_F(Shell, ALanguageButtonAsksThenRestartsTheGameInItsLanguageBackInTheSettings) {
    const char* lang = "layer_panel/config/panel/wrapper/section4/lang/";
    // The steps below treat "en" as the language in use and "es" as the other one, so a different
    // starting language would turn their meaning round.
    ASSERT_EQ(gm->localization().currentLanguage(), "en");
    um->toggleConfig(true);
    ASSERT_TRUE(click(std::string(lang) + "en"));
    EXPECT_FALSE(isOpen("confirm_layer/confirm")) << "nothing to ask for the language in use";
    // A restart builds a new game manager, so an unchanged pointer shows that none took place.
    EXPECT_EQ(core::GameManager::getGm(), gm) << "no restart for the language in use";

    ASSERT_TRUE(click(std::string(lang) + "es"));
    ASSERT_TRUE(isOpen("confirm_layer/confirm"));
    EXPECT_EQ(textAt("confirm_layer/confirm/panel/desc/text"),
              engine::format(gm->localization().translate("lang_restart_msg"), "Español"));
    ASSERT_TRUE(click("confirm_layer/confirm/cancel"));
    // The same two frames that complete the restart after a yes, so a restart wrongly started by
    // the no would show here.
    host->frames(2);
    EXPECT_EQ(core::GameManager::getGm(), gm) << "a no keeps the game as it is";
    EXPECT_EQ(gm->localization().currentLanguage(), "en");
    EXPECT_TRUE(isOpen("layer_panel/config"));
    EXPECT_TRUE(gm->isPaused());

    ASSERT_TRUE(click(std::string(lang) + "es"));
    ASSERT_TRUE(click("confirm_layer/confirm/ok"));
    host->frames(2);
    // The old manager and its UI went with the restart; both pointers must be fetched anew before
    // anything reads them.
    gm = core::GameManager::getGm();
    um = ui::UIManager::getUm();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->localization().currentLanguage(), "es");
    host->advance(3.5f);  // past the start-up cover
    EXPECT_TRUE(isOpen("layer_panel/config")) << "back where the player was";
    EXPECT_TRUE(gm->isPaused());
    EXPECT_EQ(textAt("layer_panel/config/title"), gm->localization().translate("title_config"));
    // The check above compares the title with the game's own translation and would pass if that
    // were still English, so the English word is ruled out separately.
    EXPECT_NE(textAt("layer_panel/config/title"), "Settings");
    ASSERT_TRUE(click("layer_panel/config/close"));
    EXPECT_FALSE(gm->isPaused());

    // Only that once: the next start is a plain one.
    gm->saveAndRestart();
    // The wish to reopen the settings was used up by the first restart, so after this one they
    // have to stay closed.
    host->frames(2);
    gm = core::GameManager::getGm();
    um = ui::UIManager::getUm();
    host->advance(3.5f);
    EXPECT_FALSE(isOpen("layer_panel/config"));
}

// What English spells out, Spanish says in its own words: the reward box's title, the
// calendar's DNA day and the code dialog's answer.
TEST_F(Shell, SpanishSaysInItsOwnWordsWhatEnglishSpellsOut) {
    restartIn("es");
    // Captures this rather than the manager, so gm is read at the time of the call.
    const auto t = [this](const char* key) { return gm->localization().translate(key); };
    um->toggleBox(true, "gene", 30, 5);
    // The texts are copied as they appear, because the box is closed and other dialogs are opened
    // before they are compared.
    const std::string title = textAt("layer_panel/box/panel/banner/Text");
    um->toggleBox(false, {}, 0, 0);
    const core::AttItem& d3 = *gm->data().getAttItem("d3");
    const std::string calendar = textAt("layer_panel/att/panel/wrapper/top2/d3/desc");
    ASSERT_TRUE(click("floating_panel/top_right/config"));
    ASSERT_TRUE(click("layer_panel/config/panel/wrapper/section3/btn/code"));
    object("confirm_layer/code/panel/desc/input").get<engine::InputField>()->setText("hello");
    ASSERT_TRUE(click("confirm_layer/code/ok"));
    const std::string toast = textAt("confirm_layer/msg/text");

    EXPECT_EQ(title, t("box_dna"));
    // The amount is the item's value times its count, grouped by thousands before it goes into the
    // sentence: a value of 500 with a count of 3 would read 1,500.
    EXPECT_EQ(calendar,
              engine::format(t("att_dna"), engine::format("{0:#,###}", d3.value * d3.count)));
    EXPECT_EQ(toast, engine::format(t("code_unknown_msg"), "hello"));
    // Comparing with the translation table alone would pass if the table held English text, so the
    // English words themselves are searched for.
    for (const std::string& text : {title, calendar, toast}) {
        EXPECT_EQ(text.find("DNA"), std::string::npos) << text;
        EXPECT_EQ(text.find("unknown"), std::string::npos) << text;
    }
}

// The testers' way into the balance simulation: the squid of the scene's settings takes
// over at once and plays by itself.
TEST_F(Shell, TheDebugPanelsSimulateButtonStartsTheSimulationWithTheScenesSettings) {
    // Two different numbers, so generation and level swapped on the way to the squid would be
    // noticed.
    gm->simGeneration = 2;
    gm->simLevel = 3;
    um->toggleDebug(true);
    ASSERT_TRUE(click("layer_panel/debug/panel/wrapper/section2/simulate"));
    EXPECT_FALSE(isOpen("layer_panel/debug"));
    EXPECT_TRUE(gm->isSim);
    EXPECT_TRUE(gm->isAutoMove());
    EXPECT_EQ(gm->getSquidGen().current_generation, 2);
    EXPECT_EQ(gm->getSquidGen().current_level, 3);
    EXPECT_EQ(gm->simFishCount.at("lv1"), 2 * gm->simFishCountConst);
    EXPECT_FALSE(gm->isPaused()) << "no egg: play goes on";
}

namespace {

// WCAG's relative luminance of a colour and the contrast ratio of two.
float luminance(engine::Color c) {
    // Undoes the gamma curve of one channel, given from 0 to 1: a straight line near black and a
    // power curve above it. Both ends stay put, 0 giving 0 and 1 giving 1.
    const auto linear = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
// The lighter colour goes on top, so the order of the arguments does not matter. White against
// black gives 1.05 / 0.05 = 21 and equal colours give 1; the added 0.05 also keeps the divisor
// above zero for black.
float contrast(engine::Color a, engine::Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace

// The toast shows over open panels: nothing of them shows through its sheet, and its words
// stand out from the sheet.
TEST_F(Shell, TheToastIsReadableOverAnything) {
    um->toggleFishBook(true);
    um->setMsg("message");
    const auto* sheet = object("confirm_layer/msg").get<engine::UiImage>();
    const auto* words = object("confirm_layer/msg/text").get<engine::Text>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(words, nullptr);
    // The contrast below ignores alpha and uses the sheet's own colour, so it means something only
    // when the sheet is opaque.
    EXPECT_GE(sheet->color().a, 0.99f) << "panel content shows through the toast";
    EXPECT_GE(contrast(sheet->color(), words->color()), 7.0f);
}
