/*
 * Keeps what the player owns and how far the fish book has come. Ownership is the ledger
 * chargedList, saved as soon as an entry is added; fishLevel holds the unlocked fish with their
 * levels, and fishCount how often each was eaten. Spending coins on a fish runs in a fixed order:
 * refuse, pay, change the book, refresh the interface, so a refusal leaves coins and book
 * untouched. The figures at the end are computed from the fish table and the player's progress.
 */
#include <algorithm>
#include <string_view>

#include "adapters/localization.hpp"
#include "adapters/preferences.hpp"
#include "core/game_manager.hpp"
#include "core/saturating.hpp"
#include "core/store_keys.hpp"
#include "engine/log.hpp"
#include "engine/rounding.hpp"

namespace core {

namespace {

// The special fish line is owned by every player from the start.
constexpr std::string_view kSpecialFishLine = "special_fish";
constexpr std::string_view kEventNoticeFish = "pumpkin";
// From this level on the turtle's coins follow the scene's scale of the unlock price.
constexpr int kScaledUnlockPriceLevel = 5;

}  // namespace

// ---- The ownership ledger ----

bool GameManager::isCharged(const std::string& key) const {
    if (chargedList.contains(key) || key == kSpecialFishLine) return true;
    const Pet* pet = gameData.getPetData(key);
    // A pet that is not an event pet counts as owned without a ledger entry; a key that is neither
    // in the ledger nor a known pet is not owned.
    return pet && !pet->is_event;
}

bool GameManager::isSpecialFishUnlocked() const {
    return isCharged(std::string(kSpecialFishLine));
}

bool GameManager::setCharged(const Charged& charged) {
    // A grant of nothing (a reward row without its key) would make "" owned and is dropped
    // when the ledger is read back anyway.
    if (charged.key.empty()) {
        engine::log().warn("setCharged: a {} grant without a key is ignored", charged.type);
        return false;
    }
    // The first grant of a key wins: a repeat changes nothing, writes no save and returns false.
    if (chargedList.contains(charged.key)) return false;
    chargedList.add(charged);
    saveChargedList();
    return true;
}

// Takes no coins itself. For a non-event pet isCharged is already true, so this returns false and
// records nothing.
bool GameManager::buyPet(const std::string& key) {
    if (isCharged(key) || !setCharged({key, "pet"})) return false;
    um->refreshPetItems();
    return true;
}

// Writes to the ledger alone; unlockFish and levelUpFish go by fishLevel, which stays as it was.
bool GameManager::buyFish(const std::string& key) {
    if (isCharged(key) || !setCharged({key, "fish"})) return false;
    um->refreshFishBookItems();
    return true;
}

// ---- The fish book ----

const FishLevel* GameManager::getFishLevel(const std::string& key) const {
    return fishLevel.find(key);
}

const FishCount* GameManager::getFishCountInfo(const std::string& key) const {
    return fishCount.find(key);
}

void GameManager::payCoins(int price) {
    if (price > 0) useCoin(price);
}

bool GameManager::unlockFish(const std::string& key) {
    const Fish* fish = gameData.getFishInfo(key);
    if (!fish) {
        engine::log().warn("unlockFish: no fish \"{}\" in the fish table", key);
        return false;
    }
    if (fishLevel.contains(key)) {
        um->setMsg(localization().translate("already_unlock_msg"));
        return false;
    }
    if (squidGeneration.current_level < fish->level) {
        um->setMsg(localization().translate("level_msg"));
        return false;
    }
    if (squidGeneration.current_coin < fish->unlock_coin) {
        um->setMsg(localization().translate("lack_coin_msg"));
        return false;
    }
    payCoins(fish->unlock_coin);
    // Level 0 is also the index of the first price that levelUpFish reads from count_coin.
    fishLevel.add({key, 0});
    um->refreshFishBookItems();
    return true;
}

bool GameManager::levelUpFish(const std::string& key) {
    const Fish* fish = gameData.getFishInfo(key);
    FishLevel* book = fishLevel.find(key);
    if (!fish || !book) return false;
    // A level beyond the list (an edited save) is as far as the fish goes.
    if (book->level < 0 || book->level >= static_cast<int>(fish->count_coin.size())) return false;
    // The current level picks the price of the next step: with three prices, levels 0, 1 and 2 can
    // be raised, and a fish at level 3 is finished.
    const int price = fish->count_coin[static_cast<std::size_t>(book->level)];
    if (squidGeneration.current_coin < price) {
        um->setMsg(localization().translate("lack_coin_msg"));
        return false;
    }
    payCoins(price);
    book->level += 1;
    um->refreshFishBookItems();
    return true;
}

std::vector<const Fish*> GameManager::getAllFishInfo(bool isCurrentLevel) const {
    std::vector<const Fish*> out;
    getAllFishInfo(isCurrentLevel, out);
    return out;
}

// Clears `out` first, so a caller can reuse one vector. The pointers lead into the fish table and
// are not owned by the caller.
void GameManager::getAllFishInfo(bool isCurrentLevel, std::vector<const Fish*>& out) const {
    out.clear();
    for (const Fish& fish : gameData.fishInfoList()) {
        if (fish.is_event_fish) continue;
        if (isCurrentLevel &&
            (fish.level != squidGeneration.current_level || fishLevel.contains(fish.key)))
            continue;
        out.push_back(&fish);
    }
}

void GameManager::countEatFish(const std::string& key) {
    FishCount* entry = fishCount.find(key);
    if (!entry) {
        fishCount.add({key, 0});
        // Looked up again because `entry` is still null after the add.
        entry = fishCount.find(key);
    }
    entry->count = addSaturating(entry->count, 1);
    um->refreshFishBookItems();
    checkEnding(key);
    // The notice opens at each such fish eaten for as long as the preference reads 0.
    if (key == kEventNoticeFish &&
        prefs().getInt(kPrefEventHalloweenInfo, kPrefEventHalloweenInfoDefault) == 0)
        um->toggleHalloween(true);
}

// ---- Figures the collection gives other rewards ----

int GameManager::getLevelFishUnlockPrice(int divide) const {
    if (divide < 1) {
        // Nothing to split the price by: the whole half price, rather than a division by 0.
        engine::log().error("getLevelFishUnlockPrice: divide {} counts as 1", divide);
        divide = 1;
    }
    // The higher of generation and level decides: generation 6 at level 2 looks at the fish of
    // level 6. Without a matching fish the result is 0.
    const int level = std::max(squidGeneration.current_generation, squidGeneration.current_level);
    int dearest = 0;
    for (const Fish& fish : gameData.fishInfoList())
        if (!fish.is_charged_fish && fish.unlock_coin >= 1 && fish.level == level)
            dearest = std::max(dearest, fish.unlock_coin);
    if (level >= kScaledUnlockPriceLevel)
        dearest = engine::roundToInt(static_cast<double>(adsCoinProbPerUnlockLv) *
                                     static_cast<double>(dearest) / 100.0);
    // With a dearest price of 1000 and divide 4, level 3 gives 125; at level 5 a scale of 40 first
    // makes it 400, which gives 50.
    return engine::roundToInt(static_cast<double>(dearest) * 0.5 / static_cast<double>(divide));
}

int GameManager::getMaxFishLootCoin() const {
    int most = 0;
    for (const FishLevel& unlocked : fishLevel) {
        const Fish* fish = gameData.getFishInfo(unlocked.key);
        if (fish && !fish->is_charged_fish) most = std::max(most, fish->loot_coin);
    }
    return most;
}

}  // namespace core
