#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every key of the two stores with its default. The stored forms are read by later builds,
// so a key's text never changes once released.
namespace core {

// ---- Save store (the encrypted file) ----

// JSON of SquidGeneration; absent or empty means a first start.
inline constexpr std::string_view kSaveSquidGeneration = "squid_generation";
// {"fish_level_list": [...]}; absent: no fish unlocked yet.
inline constexpr std::string_view kSaveFishLevel = "fish_level";
// {"fish_count_list": [...]}; absent: nothing eaten.
inline constexpr std::string_view kSaveFishCount = "fish_count";
// {"charged_list": [...]}; an empty ledger is never written, so absent is normal.
inline constexpr std::string_view kSaveChargedList = "charged_list";
// int: the attendance calendar day reached.
inline constexpr std::string_view kSaveAttendanceDay = "attendance_day";
inline constexpr std::int32_t kSaveAttendanceDayDefault = 0;
// The calendar's days after the first: d1 to d7.
inline constexpr std::int32_t kLastAttendanceDay = 7;
// string "yyyy-MM-dd" (time_text.hpp); absent: never opened before.
inline constexpr std::string_view kSaveLastAccessTime = "last_access_time";

// ---- Preference store ----

// int, 1: battery saving, 45 frames per second instead of 60.
inline constexpr std::string_view kPrefConfigBattery = "config_battery";
inline constexpr std::int32_t kPrefConfigBatteryDefault = 0;
// int, 1: music on.
inline constexpr std::string_view kPrefConfigBgm = "config_bgm";
inline constexpr std::int32_t kPrefConfigBgmDefault = 1;
// int, 1: sound effects on.
inline constexpr std::string_view kPrefConfigEffect = "config_effect";
inline constexpr std::int32_t kPrefConfigEffectDefault = 1;
// int, 1: daily notification on.
inline constexpr std::string_view kPrefCfgNoti = "cfg_noti";
inline constexpr std::int32_t kPrefCfgNotiDefault = 1;
// int: identifier of the scheduled notification; no default, check that it exists.
inline constexpr std::string_view kPrefCfgNotiId = "cfg_noti_id";
// int, 1: the coin tip was shown.
inline constexpr std::string_view kPrefTutoCoin = "tuto_coin";
inline constexpr std::int32_t kPrefTutoCoinDefault = 0;
// int, 1: the DNA tip was shown.
inline constexpr std::string_view kPrefTutoDna = "tuto_dna";
inline constexpr std::int32_t kPrefTutoDnaDefault = 0;
// int, 1: the Halloween event notice was shown.
inline constexpr std::string_view kPrefEventHalloweenInfo = "event_halloween_info";
inline constexpr std::int32_t kPrefEventHalloweenInfoDefault = 0;
// string: local date and time of the last quit (time_text.hpp); empty: none.
// int, 1: the settings were open when the game restarted in another language; they open
// again at the next start (and the key goes).
inline constexpr std::string_view kPrefReopenConfig = "reopen_config";

inline constexpr std::string_view kPrefQuitTime = "quit_time";
inline constexpr std::string_view kPrefQuitTimeDefault = "";
// string: "T" once the review request was answered.
inline constexpr std::string_view kPrefIsReviewDone = "is_review_done";
inline constexpr std::string_view kPrefIsReviewDoneDefault = "F";
inline constexpr std::string_view kPrefIsReviewDoneYes = "T";
// string: local date and time of the last review request (time_text.hpp); empty: none.
inline constexpr std::string_view kPrefLastReviewRequestTime = "last_review_request_time";
inline constexpr std::string_view kPrefLastReviewRequestTimeDefault = "";

// int, 1: the gate of that follow level was broken. Key "is_gate_break_{followLevel}".
inline std::string prefIsGateBreakKey(int followLevel) {
    return "is_gate_break_" + std::to_string(followLevel);
}
inline constexpr std::int32_t kPrefIsGateBreakDefault = 0;

// float: play time accumulated for that generation and level, in seconds.
// Key "log_acc_time_{generation}_{level}".
inline std::string prefLogAccTimeKey(int generation, int level) {
    return "log_acc_time_" + std::to_string(generation) + "_" + std::to_string(level);
}
inline constexpr float kPrefLogAccTimeDefault = 0.0f;

}  // namespace core
