#include <algorithm>
#include <cstdint>
#include <variant>

#include "adapters/preferences.hpp"
#include "adapters/save_store.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "core/time_text.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/template.hpp"

namespace core {

namespace {

// The ledger's record of a calendar day that was granted; the calendar stamps such days.
std::string attendanceLedgerKey(const std::string& dayKey) {
    // Day key "d3" becomes "att_d3".
    return "att_" + dayKey;
}

}  // namespace

// ---- The seasonal event ----

void GameManager::showEvent(Done then) {
    if (isHalloweenEvent &&
        prefs().getInt(kPrefEventHalloweenInfo, kPrefEventHalloweenInfoDefault) == 0)
        um->toggleHalloween(true);
    // Runs at once whether or not the event was shown; it does not wait for the player to close
    // anything.
    if (then) then();
}

// ---- The turtle ----

engine::GameObject* GameManager::turtleObject() const {
    return scene().find(turtlePath);
}

RewardTurtle* GameManager::getTurtleInGame() const {
    engine::GameObject* obj = turtleObject();
    return obj ? obj->get<RewardTurtle>() : nullptr;
}

bool GameManager::isTurtleOut() const {
    const engine::GameObject* obj = turtleObject();
    // The turtle deactivates itself when a pass ends, so being active is what counts as being out.
    return obj && obj->activeInHierarchy();
}

void GameManager::checkTurtleTime() {
    // The count stands still while the turtle is out and while a boost runs.
    if (isTurtleOut() || isPowerUp()) return;
    turtleTimer += 1;
    // The comparison is strict: with an interval of 60 the turtle comes on the 61st counted call.
    if (turtleTimer > turtleTimeInterval) startTurtleTime();
}

void GameManager::startTurtleTime() {
    // Reset before the checks, so a visit that cannot start is tried again after a full interval
    // and does not log a warning on each call.
    turtleTimer = 0;
    RewardTurtle* turtle = getTurtleInGame();
    const SquidAvatar* squid = getSquidInGame();
    const SquidTierStat* tier = gameData.getCurrentSquidTier(squidGeneration.current_tier);
    if (!turtle || !squid || !tier) {
        engine::log().warn("the turtle cannot come out: the scene lacks the turtle or the squid");
        return;
    }
    // Out of sight on the right, across the screen to as far on the left.
    const float r = tier->range;
    // With range 8 the turtle starts 10 units to the right of the squid and heads for a point 40
    // units further left, 30 to the left of where the squid was.
    const engine::Vec2 start = squid->gameObject().position() + engine::Vec2{1.25f * r, 0.0f};
    turtle->init(start, -4.0f * 1.25f * r);
}

// ---- Reward drops ----

int GameManager::makeReward(const char* templatePath, int value, int count, engine::Vec2 position) {
    // The result is the number of drops really made. It can be lower than count, since a spawn
    // that yields nothing is skipped.
    if (count <= 0) return 0;
    const auto templ = resourceTemplateLoad(templatePath);
    if (!templ || !pool_) {
        engine::log().error("no reward drops: {} is missing or the scene has no pool",
                            templatePath);
        return 0;
    }
    int made = 0;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* obj = pool_->spawnObject(*templ, position, 0.0f, nullptr);
        if (!obj) continue;
        if (auto* drop = obj->get<RewardDrop>()) {
            // Each drop carries the full value, so 10 drops of value 5 are worth 50 together.
            drop->initReward(value);
            ++made;
        } else {
            engine::log().error("template {} is not a reward drop", templatePath);
            // The wrong object goes back to the pool, and the loop ends because each further spawn
            // from this template would fail the same way.
            pool_->despawnObject(*obj, 0.0f);
            break;
        }
    }
    // Once for the batch, not for each drop.
    um->soundTurtleReward();
    return made;
}

int GameManager::makeCoin(int value, int count, engine::Vec2 position) {
    return makeReward("Eatable/coin", value, count, position);
}
int GameManager::makeGene(int value, int count, engine::Vec2 position) {
    return makeReward("Eatable/gene", value, count, position);
}
int GameManager::makeCucumber(int value, int count, engine::Vec2 position) {
    return makeReward("Eatable/cucumber", value, count, position);
}
// Every reward is granted at once, so the bigger choice drops the same way.
int GameManager::makeAdsCoin(int value, int count, engine::Vec2 position) {
    return makeCoin(value, count, position);
}
int GameManager::makeAdsGene(int value, int count, engine::Vec2 position) {
    return makeGene(value, count, position);
}
int GameManager::makeAdsCucumber(int value, int count, engine::Vec2 position) {
    return makeCucumber(value, count, position);
}

int GameManager::takeTurtleReward(const std::string& type, int value, int count, bool isAds) {
    engine::Vec2 at;
    // The items appear where the turtle is; the squid's mouth is used only when no turtle object
    // is found.
    if (const engine::GameObject* turtle = turtleObject())
        at = turtle->position();
    else if (const SquidAvatar* squid = getSquidInGame())
        at = squid->getMouthPosition();
    if (isAds) {
        // The bigger choice raises the number of items, not their value: 10 items with a factor of
        // 3 become 30.
        const int n = count * adsMulti;
        if (type == "cucumber") return makeAdsCucumber(value, n, at);
        if (type == "gene") return makeAdsGene(value, n, at);
        if (type == "coin") return makeAdsCoin(value, n, at);
    } else {
        if (type == "cucumber") return makeCucumber(value, count, at);
        if (type == "gene") return makeGene(value, count, at);
        if (type == "coin") return makeCoin(value, count, at);
    }
    engine::log().warn("the turtle has no reward of type \"{}\"", type);
    return 0;
}

// ---- Attendance ----

int GameManager::getAttendanceDay() const {
    const std::string key(kSaveAttendanceDay);
    const int stored = enKeyExist(key) ? enLoadInt(key) : kSaveAttendanceDayDefault;
    // The game only ever stores the days 0 to the last; any other number is played as the
    // nearest of them (a day past the last is a finished calendar).
    const int day = std::clamp(stored, 0, kLastAttendanceDay);
    if (day != stored) engine::log().warn("attendance_day {} is played as {}", stored, day);
    return day;
}

void GameManager::saveAttendanceDay(int day) {
    enSaveInt(std::string(kSaveAttendanceDay), day);
}

void GameManager::showAtt() {
    startRoutine(attendanceAfterStart());
}

engine::Routine GameManager::attendanceAfterStart() {
    co_await engine::waitSeconds(0.5f);
    checkAttendance();
}

void GameManager::checkAttendance() {
    const WallTime now = scene().wallClock().now();
    if (keepDamagedCalendarAside()) {
        // Whether a day has passed is unknown: today starts the count again, and the
        // days already reached stay.
        saveLastAccessTime(now);
        engine::log().warn(
            "attendance: the last visit's date was unreadable; today counts as "
            "the last visit and the calendar stays at day {}",
            getAttendanceDay());
        return;
    }
    // A stored day outside the calendar is written back as the day it is played as.
    const std::string dayKey(kSaveAttendanceDay);
    if (const int day = getAttendanceDay(); enKeyExist(dayKey) && enLoadInt(dayKey) != day)
        saveAttendanceDay(day);
    const std::optional<WallTime> last = getLastAccessTime();
    if (!last) {
        saveLastAccessTime(now);
        saveAttendanceDay(0);
        um->toggleAtt(true, "d0");
        return;
    }
    // By local dates, so a day is a day also across a clock change. A clock set back
    // before the stored date gives nothing until that date has passed.
    const std::optional<WallTime> today = parseStoredDate(formatStoredDate(now));
    if (!today || *today <= *last) return;
    saveLastAccessTime(now);
    const int day = getAttendanceDay();
    if (day >= kLastAttendanceDay) return;
    saveAttendanceDay(day + 1);
    const std::string key = "d" + std::to_string(day + 1);
    giveAttReward(key);
    um->toggleAtt(true, key);
}

// A calendar entry the game cannot read must not cost the player the days reached: its
// stored form is kept aside as every damaged entry is, and a day that is not a whole number
// is taken from the days the ledger shows as granted. True when the date is unreadable.
bool GameManager::keepDamagedCalendarAside() {
    if (!saveStore_) return false;
    const std::string dayKey(kSaveAttendanceDay);
    const auto day = saveStore_->entries().find(dayKey);
    if (day != saveStore_->entries().end() && !std::holds_alternative<std::int32_t>(day->second)) {
        keepAsideIfDamaged(dayKey, {"stored as another type than a whole number"});
        int granted = 0;
        for (int d = 1; d <= kLastAttendanceDay; ++d)
            if (isCharged(attendanceLedgerKey("d" + std::to_string(d)))) granted = d;
        saveAttendanceDay(granted);
        engine::log().warn("attendance: day {} is read from the days granted", granted);
    }
    const std::string dateKey(kSaveLastAccessTime);
    if (!enKeyExist(dateKey)) return false;
    const std::optional<std::string> date = enLoadString(dateKey);
    if (date && parseStoredDate(*date)) return false;
    keepAsideIfDamaged(dateKey, {date ? "\"" + *date + "\" is no date"
                                      : std::string("stored as another type than text")});
    return true;
}

// The calendar's fish joins the fish book as if bought; a player who has it already gets
// what it would have cost.
void GameManager::giveFish(const std::string& key) {
    const Fish* fish = gameData.getFishInfo(key);
    if (!fish) {
        engine::log().warn("attendance: no fish \"{}\" in the fish table", key);
        return;
    }
    if (fishLevel.contains(key)) {
        addCoinValue(fish->unlock_coin);
        return;
    }
    fishLevel.add({key, 0});
    um->refreshFishBookItems();
}

void GameManager::giveAttReward(const std::string& key) {
    const std::string granted = attendanceLedgerKey(key);
    if (isCharged(granted)) return;
    const AttItem* item = gameData.getAttItem(key);
    if (!item || item->reward_type.empty()) return;
    const SquidAvatar* squid = getSquidInGame();
    const engine::Vec2 mouth = squid ? squid->getMouthPosition() : engine::Vec2{};
    const std::string& type = item->reward_type;
    if (type == "coin")
        makeCoin(item->value, item->count, mouth);
    else if (type == "meat")
        makeCucumber(item->value, item->count, mouth);
    else if (type == "gene")
        makeGene(item->value, item->count, mouth);
    else if (type == "pet")
        buyPet(item->reward);
    else if (type == "fish")
        giveFish(item->reward);
    else
        return;
    // The day counts as claimed: the calendar stamps it, and it is never granted twice.
    setCharged({granted, "att"});
}

}  // namespace core
