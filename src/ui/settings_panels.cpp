// The panels that control the game rather than play it: settings, the code dialog, the
// review request, the quit dialog and the testers' debug panel.
#include "adapters/preferences.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "core/time_text.hpp"
#include "engine/application.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/toggle.hpp"
#include "ui/ui_manager.hpp"

namespace ui {

void UIManager::initConfig() {
    onClick(findPart<engine::Button>("floating_panel/top_right/config"), [this] {
        soundBtn();
        toggleConfig(true);
    });
    config = findObject("layer_panel/config");
    code = findObject("confirm_layer/code");
    if (!config) return;

    onClick(findPart<engine::Button>("close", config), [this] {
        soundBtn();
        toggleConfig(false);
    });
    onClick(findPart<engine::Button>("panel/wrapper/section3/btn/reset_pos", config), [this] {
        soundBtn();
        if (gm) gm->setSquidStartPoint();
        toggleConfig(false);
    });
    onClick(findPart<engine::Button>("panel/wrapper/section3/btn/code", config), [this] {
        soundBtn();
        toggleCode(true);
    });
    // Each switch shows its stored setting before it listens, so setting it up changes
    // nothing; a change is stored at once and takes effect through its owner.
    struct Switch {
        const char* path;
        std::string_view pref;
        std::int32_t fallback;
        void (*apply)(core::GameManager& gm, bool on);
    };
    static constexpr Switch kSwitches[] = {
        {"panel/wrapper/section2/toggle/bgm", core::kPrefConfigBgm, core::kPrefConfigBgmDefault,
         [](core::GameManager& g, bool on) {
             if (core::SoundPlayer* s = g.getSoundPlayer()) s->muteBgm(!on);
         }},
        {"panel/wrapper/section2/toggle/effect", core::kPrefConfigEffect,
         core::kPrefConfigEffectDefault,
         [](core::GameManager& g, bool on) {
             if (core::SoundPlayer* s = g.getSoundPlayer()) s->muteEffect(!on);
         }},
        {"panel/wrapper/section2/toggle/battery", core::kPrefConfigBattery,
         core::kPrefConfigBatteryDefault, [](core::GameManager& g, bool) { g.setGameFrameRate(); }},
        {"panel/wrapper/section2/toggle/push", core::kPrefCfgNoti, core::kPrefCfgNotiDefault,
         [](core::GameManager& g, bool) {
             if (core::PushScheduler* p = g.getPushScheduler()) p->setPush();
         }},
    };
    for (const Switch& sw : kSwitches) {
        auto* toggle = findPart<engine::Toggle>(sw.path, config);
        if (!toggle || !gm) continue;
        toggle->removeAllChanges();
        toggle->setIsOnWithoutNotify(gm->prefs().getInt(sw.pref, sw.fallback) == 1);
        toggle->addChange([this, &sw](bool on) {
            soundBtn();
            if (!gm) return;
            gm->prefs().setInt(sw.pref, on ? 1 : 0);
            sw.apply(*gm, on);
        });
    }
    if (!code) return;
    // The typed text stays between openings. A wrong code says what was typed; the right
    // one closes the settings too, and opens the debug panel where testing is allowed.
    auto* input = findPart<engine::InputField>("panel/desc/input", code);
    onClick(findPart<engine::Button>("ok", code), [this, input] {
        soundBtn();
        const std::string typed = input ? input->text() : std::string();
        toggleCode(false);
        if (typed.empty() || typed != accessCode) {
            setMsg(engine::format(term("code_unknown_msg"), typed));
            return;
        }
        toggleConfig(false);
        if (gm && gm->isDebugAllowed) toggleDebug(true);
    });
}

// Back from a language change: the settings stand open when the start-up cover lifts, with
// the game paused under them as any open panel keeps it.
void UIManager::reopenConfigAfterRestart() {
    if (!gm || !config || gm->prefs().getInt(core::kPrefReopenConfig, 0) != 1) return;
    gm->prefs().deleteKey(core::kPrefReopenConfig);
    toggleLayer(true);
    toggleDimmedBg(true);
    config->setActive(true);
}

void UIManager::toggleConfig(bool flag) {
    if (flag)
        openPanel(config);
    else
        closePanel(config);
}

void UIManager::toggleCode(bool flag) {
    if (flag)
        openDialog(code);
    else
        closeDialog(code);
}

void UIManager::initReview() {
    review = findObject("confirm_layer/review");
    reviewY = findObject("confirm_layer/review_y");
    reviewN = findObject("confirm_layer/review_n");
    const auto markDone = [this] {
        if (gm) gm->prefs().setString("is_review_done", "T");
    };
    if (review) {
        onClick(findPart<engine::Button>("ok", review), [this] {
            soundBtn();
            toggleReview(false);
            toggleReviewY(true);
        });
        onClick(findPart<engine::Button>("cancel", review), [this] {
            soundBtn();
            toggleReview(false);
            toggleReviewN(true);
        });
    }
    if (reviewY) {
        // Agreeing opens the game's page in the store (on the platforms with such links).
        onClick(findPart<engine::Button>("ok", reviewY), [this, markDone] {
            soundBtn();
            markDone();
            toggleReviewY(false);
            engine::Application& app = scene().application();
            if (core::GameManager::PLATFORM != "ios")
                app.openUrl("market://details?id=" + app.identifier);
        });
        onClick(findPart<engine::Button>("cancel", reviewY), [this] {
            soundBtn();
            toggleReviewY(false);
        });
    }
    if (reviewN)
        onClick(findPart<engine::Button>("cancel", reviewN), [this, markDone] {
            soundBtn();
            markDone();
            toggleReviewN(false);
        });
}

// Asked at most once a day, of a player who has come back on another day and grown past
// the first level and generation, and never again once answered for good.
bool UIManager::showReviewRequest() {
    if (!gm) return false;
    adapters::Preferences& prefs = gm->prefs();
    if (prefs.getString("is_review_done", "F") == "T") return false;
    if (gm->getAttendanceDay() <= 0) return false;
    if (gm->squidGeneration.current_generation <= 1 || gm->squidGeneration.current_level <= 1)
        return false;
    const auto now = scene().wallClock().now();
    // A stored time that cannot be read counts as absent.
    if (const auto last = core::parseStoredTime(prefs.getString("last_review_request_time", ""));
        last && now - *last < std::chrono::hours(24))
        return false;
    prefs.setString("last_review_request_time", core::formatStoredTime(now));
    toggleReview(true);
    return true;
}

void UIManager::toggleReview(bool flag) {
    if (flag)
        openDialog(review);
    else
        closeDialog(review);
}

void UIManager::toggleReviewY(bool flag) {
    if (flag)
        openDialog(reviewY);
    else
        closeDialog(reviewY);
}

void UIManager::toggleReviewN(bool flag) {
    if (flag)
        openDialog(reviewN);
    else
        closeDialog(reviewN);
}

void UIManager::initQuit() {
    quit = findObject("confirm_layer/quit");
    if (!quit) return;
    // Quitting saves on the way out.
    onClick(findPart<engine::Button>("ok", quit), [this] {
        soundBtn();
        if (gm) gm->quitGame();
    });
    onClick(findPart<engine::Button>("cancel", quit), [this] {
        soundBtn();
        toggleQuit(false);
    });
}

void UIManager::toggleQuit(bool flag) {
    if (flag)
        openDialog(quit);
    else
        closeDialog(quit);
}

// Every debug button closes the panel first, which resumes the game.
void UIManager::initDebug() {
    debug = findObject("layer_panel/debug");
    if (!debug) return;
    const auto wire = [this](const char* path, std::function<void()> action) {
        onClick(findPart<engine::Button>(path, debug), [this, action = std::move(action)] {
            soundBtn();
            toggleDebug(false);
            if (action && gm) action();
        });
    };
    wire("close", nullptr);
    wire("panel/wrapper/section1/level", [this] { gm->levelUp(); });
    wire("panel/wrapper/section1/coin", [this] { gm->getCoin(10000, false); });
    wire("panel/wrapper/section1/reset", [this] { gm->resetGame(); });
    wire("panel/wrapper/section2/stop_boost", [this] { gm->stopBoost(); });
    wire("panel/wrapper/section1/breed", [this] { gm->confirmBreed(true); });
    wire("panel/wrapper/section2/turtle", [this] { gm->startTurtleTime(); });
    // The balance simulation with the scene's settings; its report goes to the log.
    wire("panel/wrapper/section2/simulate", [this] { gm->startSimulation(); });
}

void UIManager::toggleDebug(bool flag) {
    if (flag)
        openPanel(debug);
    else
        closePanel(debug);
}

}  // namespace ui
