/*
 * Loads the player's progress at start and writes it back while the game runs. loadSavedData opens
 * the store first, because the loaders read through it; a loader parses one key's JSON text,
 * corrects values the game cannot play and has the raw value kept aside if problems were listed.
 * Saving goes the other way in numbered steps: records become text in the shared buffer
 * savedText_, go under their keys in memory, and the last step hands the store over for writing.
 * Without a store, loads give empty or zero results and saves do nothing.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "adapters/localization.hpp"
#include "adapters/paths.hpp"
#include "adapters/preferences.hpp"
#include "adapters/save_store.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "core/time_text.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/room.hpp"
#include "engine/scene.hpp"

namespace core {

namespace {
// An empty stored text counts as no text, so the loaders treat it like a missing key.
bool hasText(const std::optional<std::string>& s) {
    return s && !s->empty();
}
}  // namespace

// ---- The save store: the in-memory copy; only saveData writes the file. ----

void GameManager::enSaveString(std::string_view key, std::string_view value) {
    // Without a store the value is dropped silently; the log line is for a text the store refused.
    if (saveStore_ && !saveStore_->putString(key, value))
        engine::log().error("save key {}: the text is not valid UTF-8 and was not stored", key);
}
void GameManager::enSaveInt(std::string_view key, int value) {
    if (saveStore_) saveStore_->putInt(key, value);
}
void GameManager::enSaveLong(std::string_view key, long long value) {
    if (saveStore_) saveStore_->putLong(key, value);
}
std::optional<std::string> GameManager::enLoadString(const std::string& key) const {
    return saveStore_ ? saveStore_->loadString(key) : std::nullopt;
}
// A missing key and a stored 0 give the same result here; enKeyExist tells them apart.
int GameManager::enLoadInt(const std::string& key) const {
    return saveStore_ ? saveStore_->loadInt(key, 0) : 0;
}
long long GameManager::enLoadLong(const std::string& key) const {
    return saveStore_ ? saveStore_->loadLong(key, 0) : 0;
}
bool GameManager::enKeyExist(const std::string& key) const {
    return saveStore_ && saveStore_->exists(key);
}
void GameManager::enRemove(const std::string& key) {
    if (saveStore_) saveStore_->remove(key);
}
void GameManager::enRemoveAll() {
    if (saveStore_) saveStore_->deleteFile();
}
std::optional<std::string> GameManager::getSaveFileJsonString() const {
    return saveStore_ ? saveStore_->getSaveFileJsonString() : std::nullopt;
}
bool GameManager::saveJsonToFile(const std::string& text) {
    return saveStore_ && saveStore_->saveJsonToFile(text);
}

// ---- Loading ----

void GameManager::loadSavedData() {
    saveStore_ = std::make_unique<adapters::SaveStore>();
    const adapters::SaveStore::OpenResult opened = saveStore_->open();
    if (opened == adapters::SaveStore::OpenResult::restored) {
        engine::log().error(
            "the save file could not be read; the game goes on from the previous save {}",
            saveStore_->restoredFrom()->string());
    } else if (opened == adapters::SaveStore::OpenResult::damaged) {
        // Without a copy the damaged file is still the sole record of the old progress, so it must
        // stay as it is.
        if (saveStore_->damagedCopy())
            engine::log().error(
                "the save file was damaged; it is kept aside as {} and a new game starts",
                saveStore_->damagedCopy()->string());
        else
            engine::log().error(
                "the save file {} cannot be read; it stays where it is, a new game starts "
                "and this run saves nothing",
                saveStore_->file().string());
    }
    // The tables in gameData must be filled before these run: the progress check, the book's last
    // levels and the free fish all come from them.
    loadSquidGeneration();
    loadFishLevel();
    loadFishCount();
    loadChargedList();
}

// A missing key and a value of the wrong type both come back as nullopt. The second is kept aside
// here, because the caller then has an empty problem list and its own keepAsideIfDamaged call does
// nothing.
std::optional<std::string> GameManager::loadSavedText(std::string_view key) {
    if (!saveStore_ || !saveStore_->exists(key)) return std::nullopt;
    if (auto text = saveStore_->loadString(key)) return text;
    keepAsideIfDamaged(key, {"stored as another type than text"});
    return std::nullopt;
}

// Must run before the next save puts a new value under the same key. An empty list means the value
// was read without trouble, and nothing is copied.
void GameManager::keepAsideIfDamaged(std::string_view key,
                                     const std::vector<std::string>& problems) {
    if (problems.empty() || !saveStore_) return;
    const std::optional<std::string> kept = saveStore_->keepEntryAside(key);
    std::string said = problems.front();
    // The log line names the first problem and counts the rest: three problems give the first
    // one's text and "(and 2 more)".
    if (problems.size() > 1) said += " (and " + std::to_string(problems.size() - 1) + " more)";
    if (kept)
        engine::log().error("save key \"{}\": {}; the stored value is kept as \"{}\"", key, said,
                            *kept);
}

// Returns nullopt when the scene has no world object; makePlayable then has no box to test the
// saved position against.
std::optional<WorldArea> GameManager::worldArea() const {
    const engine::GameObject* world = scene().find(worldObjPath);
    if (!world) return std::nullopt;
    // Starting from the world's own position keeps the box valid even when the world has no
    // children.
    WorldArea area{world->position(), world->position()};
    // The lambda gets itself as an argument because it cannot name itself while being defined. It
    // counts positions, not sizes: a world at (0, 0) with children at (-5, 2) and (3, -4) gives
    // min (-5, -4) and max (3, 2).
    const auto grow = [&](const engine::GameObject& object, const auto& self) -> void {
        const engine::Vec2 p = object.position();
        area.min = {std::min(area.min.x, p.x), std::min(area.min.y, p.y)};
        area.max = {std::max(area.max.x, p.x), std::max(area.max.y, p.y)};
        for (const auto& child : object.children()) self(*child, self);
    };
    grow(*world, grow);
    return area;
}

void GameManager::loadSquidGeneration() {
    const std::string key(kSaveSquidGeneration);
    const auto text = loadSavedText(key);
    // This also takes in a value stored as another type than text, which loadSavedText has already
    // kept aside.
    if (!hasText(text)) {
        engine::log().info("first start: a new squid hatches");
        isFirstSquid = true;
        squidGeneration = SquidGeneration{};
        return;
    }
    std::vector<std::string> problems;
    // A record can be returned and still have problems listed. These and the changes from
    // makePlayable end up in one list, so a corrected record also has its original text kept aside
    // below.
    if (auto record = SquidGeneration::fromJson(*text, &problems)) {
        // A record the tables cannot play would fail the same way on every start.
        for (std::string& change : makePlayable(*record, gameData, worldArea())) {
            // Logged before the move on the next step, which may leave the string empty.
            engine::log().warn("squid_generation: {}", change);
            problems.push_back(std::move(change));
        }
        squidGeneration = std::move(*record);
        engine::log().info("progress loaded: generation {}, level {}",
                           squidGeneration.current_generation, squidGeneration.current_level);
    } else {
        // Unreadable progress: start over but keep the text, so nothing is overwritten
        // before someone can look at it.
        engine::log().error("the saved progress record cannot be read; a new squid starts");
        isFirstSquid = true;
        squidGeneration = SquidGeneration{};
    }
    keepAsideIfDamaged(key, problems);
}

namespace {

// Book levels and eaten counts below zero mean nothing the game could have written.
template <class Entry>
void noNegative(Entry& entry, int Entry::*field, const char* name,
                std::vector<std::string>& problems) {
    // The member pointer lets one check serve both the level and the count. A level of -3 becomes
    // 0 and adds a problem line, which in turn makes the loader keep the stored text.
    if (entry.*field >= 0) return;
    problems.push_back(entry.key + ": " + name + " " + std::to_string(entry.*field) + " is now 0");
    entry.*field = 0;
}

// The book levels a fish up once per price in its count_coin, and the sea keeps a fish
// more for each level, so a level past the last price is one no play reaches (and one
// near the int's end overflows as the next level is shown).
void noPastTheBook(FishLevel& entry, const Fish* fish, std::vector<std::string>& problems) {
    // A fish the book does not know has no price list to measure against, so its level stays as
    // stored.
    if (!fish) return;
    const int last = static_cast<int>(fish->count_coin.size());
    // With five prices, level 5 is the last one and passes; a stored 6 is brought down to 5.
    if (entry.level <= last) return;
    problems.push_back(entry.key + ": level " + std::to_string(entry.level) + " is now " +
                       std::to_string(last) + ", the book's last");
    entry.level = last;
}

}  // namespace

void GameManager::loadFishLevel() {
    const std::string key(kSaveFishLevel);
    std::vector<std::string> problems;
    if (const auto text = loadSavedText(key); hasText(text))
        if (auto saved = fishLevelTableFromJson(*text, &problems))
            for (FishLevel f : *saved) {
                // The loop works on a copy of the entry, so both corrections are made before the
                // entry reaches fishLevel. The order suits a level below zero: it is 0 by the time
                // the upper limit is checked.
                noNegative(f, &FishLevel::level, "level", problems);
                noPastTheBook(f, gameData.getFishInfo(f.key), problems);
                fishLevel.add(std::move(f));
            }
    keepAsideIfDamaged(key, problems);
    // Free first-level fish are unlocked at every start, so fish added to the table
    // later are unlocked too.
    for (const Fish& fish : gameData.fishInfoList()) {
        // Saved entries have to be in the table before this loop, since contains is what keeps a
        // free fish from falling back to its starting level. Charged fish, fish above level 1 and
        // fish with an unlock price are left locked.
        if (fishLevel.contains(fish.key) || fish.is_charged_fish || fish.level != 1 ||
            fish.unlock_coin > 0)
            continue;
        // Being in the table is what unlocks a fish, so level 0 is a real entry and not the same
        // as a missing one.
        fishLevel.add({fish.key, fish.key == "plankton" ? startPlanktonLevel : 0});
    }
}

void GameManager::loadFishCount() {
    // Room for every kind the book has, so the first meal of a kind grows nothing.
    fishCount.reserve(gameData.fishInfoList().size());
    const std::string key(kSaveFishCount);
    std::vector<std::string> problems;
    if (const auto text = loadSavedText(key); hasText(text))
        if (auto saved = fishCountTableFromJson(*text, &problems))
            for (FishCount f : *saved) {
                // Counts have a lower limit but no upper one, and kinds missing from the book are
                // kept too.
                noNegative(f, &FishCount::count, "count", problems);
                fishCount.add(std::move(f));
            }
    keepAsideIfDamaged(key, problems);
}

// Entries are added as they were read; the problems listed here come from the parsing alone.
void GameManager::loadChargedList() {
    const std::string key(kSaveChargedList);
    std::vector<std::string> problems;
    if (const auto text = loadSavedText(key); hasText(text))
        if (auto saved = chargedTableFromJson(*text, &problems))
            for (const Charged& c : *saved) chargedList.add(c);
    keepAsideIfDamaged(key, problems);
}

// ---- Saving ----

void GameManager::saveData() {
    // Runs the whole save in one go. Steps 0 to 4 return false and step 5 returns true, so a full
    // save takes six calls; with the store closed the first call already ends the loop.
    for (int step = 0; !saveSlice(step); ++step) {
    }
}

// Does one step of a save and returns true when no step is left. True says that the save is over,
// not that it succeeded. Steps must be run in order from 0, since the last one writes whatever the
// earlier ones put into the store.
bool GameManager::saveSlice(int step) {
    // saving_ is set only while a step runs. A save started from inside a step gets true at once,
    // so its loop ends without touching the half-done step.
    if (!saveStore_ || !saveStore_->isOpen() || saving_) return true;
    saving_ = true;
    bool handedOver = false;
    switch (step) {
        case 0:
            // Has to come before step 1: it updates equip_pet_list inside squidGeneration, and
            // that record is turned into text in the next step.
            saveEquipPetList();
            break;
        case 1:
            saveSquidGeneration();
            break;
        case 2:
            saveFishLevel();
            break;
        case 3:
            saveFishCount();
            break;
        case 4:
            saveChargedList();
            break;
        default:
            // The snapshot is taken here; encrypting and writing happen off the main thread.
            if (!saveStore_->saveInBackground())
                engine::log().error("the game could not be saved to {}",
                                    saveStore_->file().string());
            // Set after a failure as well. Every later step number lands in this case again, so a
            // false here would keep saveData looping for as long as the write could not be
            // started.
            handedOver = true;
    }
    saving_ = false;
    return handedOver;
}

// Shows the message once per run of failures: two failed writes in a row give one message, and a
// successful write in between allows a new one.
void GameManager::tellIfTheSaveFailed() {
    if (!saveStore_) return;
    const bool failed = saveStore_->lastWriteFailed();
    if (failed && !toldSaveFailure_ && um) um->setMsg(localization().translate("save_failed_msg"));
    toldSaveFailure_ = failed;
}

void GameManager::waitForSave() {
    if (saveStore_) saveStore_->waitForWrites();
}

// Expects the caller to have just filled savedText_. All the records share that buffer, so one
// must be stored before the next is written into it.
void GameManager::saveRecordText(std::string_view key) {
    engine::keepRoomToGrow(savedText_);
    enSaveString(key, savedText_);
}

void GameManager::saveSquidGeneration() {
    // A hatchling still being assembled behind the egg has no place yet: its record keeps
    // none, and after a quit there it starts where a hatchling starts.
    if (squidInGame_ && hatch_ != Hatch::Begun) {
        const engine::Vec2 p = squidInGame_->gameObject().position();
        squidGeneration.last_x = p.x;
        squidGeneration.last_y = p.y;
    }
    // With no squid in the game, or one still hatching, the position fields go out with the values
    // they already had.
    squidGeneration.writeJson(savedText_);
    saveRecordText(kSaveSquidGeneration);
}

void GameManager::saveFishLevel() {
    writeJson(fishLevel, savedText_);
    saveRecordText(kSaveFishLevel);
}

void GameManager::saveFishCount() {
    writeJson(fishCount, savedText_);
    saveRecordText(kSaveFishCount);
}

void GameManager::saveChargedList() {
    // An empty list leaves whatever the store holds under this key untouched.
    if (chargedList.size() == 0) return;
    writeJson(chargedList, savedText_);
    saveRecordText(kSaveChargedList);
}

engine::Routine GameManager::saveInterval300Sec() {
    for (;;) {
        // The wait comes first, so the first automatic save is 300 seconds after the routine
        // starts.
        co_await engine::waitSeconds(300.0f);
        saveData();
    }
}

void GameManager::saveQuitTime() {
    // After a reset the store stays closed until the game reloads; the next start must
    // then be a first start, without a quit time to catch up from.
    if (!saveStore_ || !saveStore_->isOpen()) return;
    // Goes to the preferences and not to the save store, so it does not depend on a save being
    // written.
    prefs().setString(kPrefQuitTime, formatStoredTime(scene().wallClock().now()));
}

// Nullopt stands for no stored date; otherwise the result is whatever parseStoredDate makes of the
// text.
std::optional<engine::WallClock::TimePoint> GameManager::getLastAccessTime() const {
    const auto text = enLoadString(std::string(kSaveLastAccessTime));
    if (!hasText(text)) return std::nullopt;
    return parseStoredDate(*text);
}

void GameManager::saveLastAccessTime(engine::WallClock::TimePoint date) {
    const std::string text = formatStoredDate(date);
    // A date that formats to nothing is not stored, so an earlier one is not replaced by an empty
    // text.
    if (!text.empty()) enSaveString(std::string(kSaveLastAccessTime), text);
}

// ---- Resets ----

void GameManager::resetGame() {
    prefs().deleteAll();
    // Leaves the store closed, so a save that runs before the reload stops at the isOpen check and
    // cannot bring the old progress back.
    enRemoveAll();
    scene().application().reloadScene();
}

void GameManager::saveAndRestart() {
    saveData();
    waitForSave();  // the reloaded scene reads the file
    // Back to normal speed before the reload, whatever scale the game was running at.
    scene().clock().timeScale = 1.0f;
    scene().application().reloadScene();
}

void GameManager::removePp() {
    prefs().deleteAll();
}

}  // namespace core
