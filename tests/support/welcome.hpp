#pragma once

#include <algorithm>

#include "adapters/preferences.hpp"
#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "engine/scene.hpp"

namespace test_support {

// Whether a test's game shows what a launch shows a newcomer, or plays as a returning player.
enum class Welcome { skip, show };

// Makes a game that has just started play as a player who has already been welcomed
// today: no intro, no first tutorials, no calendar. Call it after the first frame and
// before the start-up cover lifts; tests about something else then play undisturbed.
inline void skipWelcome(core::GameManager& gm) {
    gm.isFirstSquid = false;
    gm.prefs().setInt(core::kPrefTutoCoin, 1);
    gm.prefs().setInt(core::kPrefTutoDna, 1);
    gm.saveLastAccessTime(gm.scene().wallClock().now());
}

// Taps through what a newcomer's first launch shows once the start-up cover lifts: the intro
// (its button pops in after 3 s), each page of the first tutorial, and the calendar that
// follows half a second of play later. Returns the number of tutorial pages tapped, or -1
// if one of the three did not show when it should have.
inline int playThroughWelcome(app::GameHost& host) {
    const auto shown = [&host](const char* path) {
        const engine::GameObject* obj = host.scene().find(path);
        return obj && obj->activeInHierarchy();
    };
    for (int tenths = 0; tenths < 40 && !shown("layeredUI/cut_scene/intro"); ++tenths)
        host.advance(0.1f);
    if (!shown("layeredUI/cut_scene/intro")) return -1;
    host.advance(3.5f);
    host.clickUi("layeredUI/cut_scene/intro/btn");
    int pages = 0;
    for (; shown("layeredUI/tutorial/start") && pages < 10; ++pages)
        host.clickUi("layeredUI/tutorial/start/btn");
    if (pages == 0) return -1;
    host.advance(0.6f);
    if (!shown("layeredUI/layer_panel/att")) return -1;
    host.clickUi("layeredUI/layer_panel/att/close");
    return pages;
}

// Plays on for `seconds` of real time as a player who closes each level-up panel as soon
// as it opens (the level's cut scene plays out on its own).
inline void playOn(app::GameHost& host, float seconds) {
    constexpr float kSlice = 0.5f;
    for (float played = 0.0f; played < seconds; played += kSlice) {
        host.advance(std::min(kSlice, seconds - played));
        engine::GameObject* panel = host.scene().find("layeredUI/layer_panel/level_up");
        if (panel && panel->activeSelf()) host.clickUi("layeredUI/layer_panel/level_up/close");
    }
}

}  // namespace test_support
