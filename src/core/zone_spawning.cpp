#include <algorithm>
#include <chrono>

#include "adapters/preferences.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "core/time_text.hpp"
#include "core/zone_area.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/rounding.hpp"
#include "engine/scene.hpp"

namespace core {

namespace {

// Only the Halloween event brings out its fish.
constexpr std::string_view kHalloweenFish = "pumpkin";
// Plankton is the sea's filler: it never makes the sea look full or empty.
constexpr std::string_view kFillerFish = "plankton";

}  // namespace

// Gives how many fish of this kind may be alive at once. Nothing means that no table knows the
// kind; callers treat that like a target of 0 and skip it.
std::optional<int> GameManager::getFishTarget(const Fish& fish) const {
    if (isSim) {
        const auto it = simFishCount.find(levelKey(fish.level));
        if (it == simFishCount.end()) return std::nullopt;
        return it->second;
    }
    if (fish.is_charged_fish) return fish.count_coin.empty() ? 0 : fish.count_coin.front();
    const FishLevel* book = fishLevel.find(fish.key);
    if (!book) return std::nullopt;
    // The plus one lets a kind at book level 0 still have one fish alive; level 3 allows four.
    return book->level + 1;
}

// Counts over the whole sea, not per area. Listed objects that are gone or inactive stay in the
// list and are skipped here.
int GameManager::getLiveFishCount(const std::string& fishKey) const {
    const auto it = zoneFishList.find(fishKey);
    if (it == zoneFishList.end()) return 0;
    int alive = 0;
    for (const auto& fish : it->second)
        if (fish && fish->activeInHierarchy()) ++alive;
    return alive;
}

bool GameManager::makeFishFromZone(ZoneArea& zoneArea) {
    const std::vector<Fish>& fishes = gameData.fishInfoList().records();
    const int n = static_cast<int>(fishes.size());
    if (n == 0 || zoneArea.inactive || !isAreaReachable(zoneArea)) return false;
    // At most one full turn of the table. The index moves before it is used, so with 3 kinds and
    // lastIndex 1 the order is 2, 0, 1, and a fruitless walk ends where it began.
    for (int candidate = 0; candidate < n; ++candidate) {
        // Stored at once, so the area's next walk starts after the kind this one stops at.
        zoneArea.lastIndex =
            zoneArea.lastIndex + 1 >= n || zoneArea.lastIndex < 0 ? 0 : zoneArea.lastIndex + 1;
        const Fish& fish = fishes[static_cast<std::size_t>(zoneArea.lastIndex)];
        if (fish.is_ground != zoneArea.isGround) continue;
        if (!zoneArea.takesFishLevel(fish.level)) continue;
        if (fish.is_event_fish && fish.key == kHalloweenFish && !isHalloweenEvent) continue;
        if (fish.is_charged_fish && !isSpecialFishUnlocked()) continue;
        // This also holds back charged fish without a book entry, although their target does not
        // come from the book.
        if (!isSim && !fishLevel.contains(fish.key)) continue;
        const std::optional<int> target = getFishTarget(fish);
        if (!target || *target <= 0) continue;
        // The walk stops here either way; a kind that cannot be built spawned nothing.
        if (getLiveFishCount(fish.key) < *target) return makeFish(fish.key, 1, zoneArea) > 0;
    }
    return false;
}

bool GameManager::isAreaReachable(const ZoneArea& zoneArea) {
    return zoneArea.gateLevel <= 0 ||
           prefs().getInt(prefIsGateBreakKey(zoneArea.gateLevel), kPrefIsGateBreakDefault) > 0;
}

int GameManager::makeFish(const std::string& fishKey, int count, const ZoneArea& zoneArea) {
    if (!zoneArea.isUsable()) return 0;
    const engine::Vec2 leftTop = zoneArea.leftTop->position();
    const engine::Vec2 rightBottom = zoneArea.rightBottom->position();
    engine::Random& random = scene().random();
    int spawned = 0;
    for (int i = 0; i < count; ++i) {
        const float x = random.range(leftTop.x, rightBottom.x);
        // The y axis points up, so the lower bound comes from the right-bottom marker: corners
        // (-4, 6) and (4, 2) give y between 2 and 6.
        const float y = random.range(rightBottom.y, leftTop.y);
        if (spawnFish(fishKey, x, y, zoneArea)) ++spawned;
    }
    return spawned;
}

engine::GameObject* GameManager::spawnFish(const std::string& fishKey, float posX, float posY,
                                           const ZoneArea& zoneArea) {
    const Fish* stat = gameData.getFishInfo(fishKey);
    // The path is built in a kept buffer: fish spawn all through play.
    static thread_local std::string path;
    path.assign("Fish/").append(fishKey);
    const auto templ = resourceTemplateLoad(path);
    if (!stat || !templ || !pool_) {
        // The resource cache has already said which template is missing.
        if (!pool_)
            engine::log().error("no object pool in the scene: fish {} not spawned", fishKey);
        return nullptr;
    }
    engine::GameObject* obj = pool_->spawnObject(*templ, {posX, posY}, 0.0f, nullptr);
    if (!obj) return nullptr;
    SpawnedFish* fish = obj->get<SpawnedFish>();
    if (!fish) {
        engine::log().error("template Fish/{} has no fish component", fishKey);
        // The object has already left the pool, so it must go back before giving up.
        pool_->despawnObject(*obj, 0.0f);
        return nullptr;
    }
    fish->init(*stat, zoneArea);
    auto& listed = zoneFishList[fishKey];
    bool known = false;
    // The pool can hand out an object that is already listed; a second entry would make
    // getLiveFishCount count it twice.
    for (const auto& entry : listed) known = known || entry.get() == obj;
    if (!known) listed.emplace_back(obj);
    return obj;
}

int GameManager::getFishWantedAhead(const Fish& fish) const {
    if (fish.is_event_fish && fish.key == kHalloweenFish && !isHalloweenEvent) return 0;
    if (fish.is_charged_fish) return fish.count_coin.empty() ? 0 : fish.count_coin.front() + 1;
    const FishLevel* book = fishLevel.find(fish.key);
    // A kind is unlocked at level 0, with a target of one.
    return (book ? book->level + 1 : 1) + 1;
}

bool GameManager::buildOneFishAhead() {
    if (!pool_ || isSim) return false;
    static thread_local std::string path;
    for (const Fish& fish : gameData.fishInfoList()) {
        const int wanted = getFishWantedAhead(fish);
        if (wanted <= 0) continue;
        // The list of the kind's fish too: its first spawn adds to it.
        zoneFishList[fish.key].reserve(static_cast<std::size_t>(wanted));
        path.assign("Fish/").append(fish.key);
        const auto templ = resourceTemplateLoad(path);
        if (templ && pool_->buildAhead(*templ, wanted)) return true;
    }
    return false;
}

void GameManager::buildFishAhead() {
    // Called by update rather than run as a routine: a routine's frame, held for good,
    // would take one of the kept frames play's own routines come back to.
    const double now = scene().clock().time;
    if (!isInit_ || now < nextFishLook_) return;
    // While every pool is full, a look a second follows the book closely enough.
    nextFishLook_ = buildOneFishAhead() ? now : now + 1.0;
}

float GameManager::getZoneLoopInterval() const {
    long long target = 0;
    long long alive = 0;
    for (const Fish& fish : gameData.fishInfoList()) {
        if (fish.key == kFillerFish || !fishLevel.contains(fish.key)) continue;
        if (fish.is_charged_fish && !isSpecialFishUnlocked()) continue;
        const std::optional<int> t = getFishTarget(fish);
        if (!t || *t <= 0) continue;
        target += *t;
        alive += getLiveFishCount(fish.key);
    }
    if (target <= 0) return zoneLoopInterval * 0.5f;
    // Multiplied before dividing, so whole-number ratios such as 70 % land exactly on
    // their step.
    const double percent = static_cast<double>(alive) * 100.0 / static_cast<double>(target);
    // The emptier the sea, the shorter the wait. Upper bounds are inclusive: 7 alive of 10 is 70 %
    // and gives half the interval, 8 gives three quarters.
    if (percent <= 50.0) return zoneLoopInterval * 0.25f;
    if (percent <= 70.0) return zoneLoopInterval * 0.5f;
    if (percent <= 90.0) return zoneLoopInterval * 0.75f;
    return zoneLoopInterval;
}

long long GameManager::getMakeFishCountFromQuitTime() {
    const std::string text = prefs().getString(kPrefQuitTime, kPrefQuitTimeDefault);
    const std::optional<WallTime> quit = parseStoredTime(text);
    if (!quit) return 0;
    const std::chrono::duration<double, std::ratio<60>> away = scene().wallClock().now() - *quit;
    const long long minutes = engine::roundToLong(away.count());
    // A clock set back since quitting gives a negative time away, which earns nothing.
    if (minutes < 0) return 0;
    return std::max(0LL, engine::roundToLong(static_cast<double>(makeFishConstFromQuitTime) *
                                             static_cast<double>(minutes)));
}

}  // namespace core
