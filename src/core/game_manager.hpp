#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/buff.hpp"
#include "core/collaborators.hpp"
#include "core/game_data.hpp"
#include "core/progress_check.hpp"
#include "core/progress_tables.hpp"
#include "core/squid_generation.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ref.hpp"
#include "engine/time.hpp"

namespace engine {
class Camera;
class FollowCamera;
class GameObject;
struct Sprite;
struct Template;
}  // namespace engine

namespace adapters {
class Localization;
class Preferences;
class RemoteConfig;
class SaveStore;
struct RemoteAnswer;
}  // namespace adapters

namespace core {

// The balance simulation's tally of one fish: what was eaten of it and what its drops gave.
struct SimFish {
    std::string key;
    int eat_count = 0;
    float kg = 0.0f;
    int coin_count = 0;
    int coin = 0;
    int gene_count = 0;
    int gene = 0;
};

// Why the balance simulation cannot count fish for these settings, or empty when it can.
std::string simSettingsProblem(bool gen1Fixed, int generation, int level);

// A squid start point by level range (inclusive).
struct StartPoint {
    std::string name;
    int start_level = 1;
    int end_level = 1;
    engine::Vec2 point;
};

// The one game controller of the game scene: start-up, the per-second loop, pausing,
// the balance tables, the progress record and its persistence. Other components reach
// it through getGm().
class GameManager final : public engine::Component {
  public:
    GameManager();
    ~GameManager() override;

    static GameManager* getGm() { return self_; }
    static inline std::string PLATFORM;

    // Settings of the scene (never assigned by code).
    float zoneLoopInterval = 5.0f;
    int turtleTimeInterval = 180;
    float noAdsBuffTime = 60.0f;
    float adsBuffTime = 300.0f;
    float adsBuffCoolTime = 120.0f;
    int adsMulti = 3;
    float adsGeneProp = 30.0f;
    float adsCcbProp = 40.0f;
    int adsCcbGeneProbPerLevel = 10;
    float adsCoinProbPerUnlockLv = 50.0f;
    float makeFishConstFromQuitTime = 2.0f;
    int indicatorCount = 3;
    int startPlanktonLevel = 1;
    std::vector<StartPoint> startPoint;
    std::string squidInGameTemplate = "Squid/squid";
    std::string remoteConfigUrl;  // empty: no remote service, defaults at once
    bool gen1Fixed = false;
    int simGeneration = 1;
    int simLevel = 1;
    int simFishCountConst = 10;
    float simTimeMin = 10.0f;
    float simSpeed = 10.0f;
    // Scene objects, by path from the scene roots.
    std::string envObjPath = "Env";
    std::string zoneListObjPath = "ZoneList";
    std::string loadingObjPath = "layeredUI/cut_scene/loading";
    std::string turtlePath = "Turtle";
    // The sea's rock, floor and decor: a saved position outside their box is not played.
    std::string worldObjPath = "World";

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void awake() override;
    void update() override;
    void onMessage(const std::string& name) override;
    void onDestroy() override;

    // Queries.
    SquidAvatar* getSquidInGame() const { return squidInGame_.get(); }
    SquidGeneration& getSquidGen() { return squidGeneration; }
    const GameData& data() const { return gameData; }
    UiController& ui() const { return *um; }
    bool isPaused() const { return isPause; }
    bool isInit() const { return isInit_; }
    engine::Vec2 getScreenSize() const { return screenSize; }

    // Start-up and play.
    void init();
    void startSession(float delay, bool isSessionFirst);
    void setSquid();
    void initEnv();
    void setSquidStartPoint();
    void pauseGame();
    void resumeGame();
    void setGameFrameRate();
    void refreshCamera();
    void refreshEnvBg();
    void quitGame();
    void squidLoop();
    void randomBubble();

    // Sounds of the avatar (the tentacles' grab): the scene's sound player, or null when
    // the scene has none and the game plays silently.
    SoundPlayer* getSoundPlayer() const { return ADM; }
    // The daily reminder, or null when the scene has none.
    PushScheduler* getPushScheduler() const { return PM; }

    // Cached resource loads: each path once, a miss remembered too.
    std::shared_ptr<const engine::Template> resourceTemplateLoad(std::string_view path);
    std::shared_ptr<const engine::Sprite> resourceSpriteLoad(const std::string& path);
    const std::vector<std::shared_ptr<const engine::Sprite>>& resourceSpriteAllLoad(
        const std::string& path);

    // Number texts for the interface.
    static std::string kDigit(int value, int min);
    static std::string getPrettyTime(float seconds);

    // Save store (the in-memory copy; only saveData writes the file).
    void enSaveString(std::string_view key, std::string_view value);
    void enSaveInt(std::string_view key, int value);
    void enSaveLong(std::string_view key, long long value);
    std::optional<std::string> enLoadString(const std::string& key) const;
    int enLoadInt(const std::string& key) const;
    long long enLoadLong(const std::string& key) const;
    bool enKeyExist(const std::string& key) const;
    void enRemove(const std::string& key);
    void enRemoveAll();
    std::optional<std::string> getSaveFileJsonString() const;
    bool saveJsonToFile(const std::string& text);
    adapters::Preferences& prefs();

    // Progress.
    void loadSavedData();
    void saveData();
    // Blocks until the background write of the last saveData has reached the file.
    void waitForSave();
    // A save that could not be written (a full disk) is told to the player once; the next
    // saves try again, and one that succeeds makes the next failure worth telling.
    void tellIfTheSaveFailed();
    void saveQuitTime();
    void resetGame();
    void saveAndRestart();
    void removePp();
    std::optional<engine::WallClock::TimePoint> getLastAccessTime() const;
    void saveLastAccessTime(engine::WallClock::TimePoint date);
    void saveChargedList();

    // Tables saved beside the progress record.
    OrderedTable<FishLevel> fishLevel;
    OrderedTable<FishCount> fishCount;
    OrderedTable<Charged> chargedList;

    // No more DNA is collected in this generation (also on the last one).
    bool isGeneFull() const;

    // The fish collection: the fish book (unlocking and levelling fish with coins, eaten
    // counts) and the ownership ledger.
    // Owned: granted in the ledger, a pet that is not an event pet, or the special line.
    bool isCharged(const std::string& key) const;
    // The special line is owned from the start.
    bool isSpecialFishUnlocked() const;
    // Adds the grant to the ledger and stores the ledger; false when the key is there.
    bool setCharged(const Charged& charged);
    // Free grants of an event pet or a fish; false (nothing added) when already owned.
    bool buyPet(const std::string& key);
    bool buyFish(const std::string& key);
    // The book entry of an unlocked fish, or null while it is locked.
    const FishLevel* getFishLevel(const std::string& key) const;
    // How often the fish was eaten, or null before the first time.
    const FishCount* getFishCountInfo(const std::string& key) const;
    // Unlocks the fish for its price once the squid's level reaches the fish's; refusals
    // show their message and change nothing.
    bool unlockFish(const std::string& key);
    // One book level more for the next price of its list; refused while locked, at the end
    // of the list, or with too few coins (with a message).
    bool levelUpFish(const std::string& key);
    // The fish of the book in table order, never an event fish. With `isCurrentLevel`, only
    // the still locked fish of the squid's level: those that just came within reach.
    std::vector<const Fish*> getAllFishInfo(bool isCurrentLevel) const;
    // The same into `out` (emptied first), which keeps its room from call to call.
    void getAllFishInfo(bool isCurrentLevel, std::vector<const Fish*>& out) const;
    // One more of `key` eaten: the book counts it, and the whale ends the game once per
    // squid, and the first pumpkin tells of the event.
    void countEatFish(const std::string& key);
    // Half the dearest unlock of the squid's level (or generation, if higher) among the
    // ordinary fish, scaled from the fifth level on and split `divide` ways.
    int getLevelFishUnlockPrice(int divide) const;
    // The largest coin drop among the unlocked fish outside the special line; 0 if none.
    int getMaxFishLootCoin() const;

    // Generations and breeding.
    // Asks the player, then closes the generation panel and breeds.
    void confirmBreed(bool forced);
    // Starts breeding into the next generation: the egg hatches, then a new squid starts at
    // level 1 with the coins, pets, mutant legs and boost of the old one. Refused on the
    // last generation, while an egg is already hatching, and without a full gene bar
    // unless `forced`.
    bool breed(bool forced);
    // An egg is hatching: breeding has started and the new squid is not in play yet.
    bool isBreeding() const { return isBreeding_; }
    // While the egg hatches the squid makes the hatchling's leg units, one a frame, and
    // then the hatchling is assembled from them, a leg a frame, behind the egg; the frame
    // the egg arrives in only hands over to it. Off, all of it is done in that frame.
    bool buildHatchlingAhead = true;
    const Generation* getGenerationInfo(int gen) const { return gameData.getGenerationInfo(gen); }
    const Generation* getCurrentSquidGenerationInfo() const {
        return gameData.getCurrentSquidGenerationInfo(squidGeneration.current_generation);
    }

    // State.
    SquidGeneration squidGeneration;
    GameData gameData;
    bool isFirstSquid = false;
    bool isHalloweenEvent = false;
    bool isDebugAllowed = false;
    bool isPause = false;
    engine::Vec2 screenSize;
    int turtleTimer = 0;
    // Set when start-up met unreadable content; the game stops with this message.
    std::string startupError;

    void refreshBuff();
    // The saved pets come out again at start-up; a save records the equipped ones.
    void loadEquipPetList();
    void saveEquipPetList();
    // The balance simulation: the squid plays by itself from `simGeneration` and `simLevel`
    // for `simTimeMin` minutes of game time while every meal is tallied per fish; the report
    // goes to the development log. Refused (the log says "sim error") while one runs, with
    // settings whose counted fish levels fall outside 1 to 10, or when the tables have no
    // such generation or level, or the squid cannot be replaced just now.
    bool startSimulation();
    // Why startSimulation would refuse now, or empty.
    std::string simStartProblem() const;
    // Each tick of squidLoop: keeps the time scale at `simSpeed` and ends the run on time.
    void checkSimTime();
    // One eaten thing: `type` "fish" (weight gained), "coin" or "gene" (value), credited to
    // the fish it came from; nothing for an empty key or one the fish table lacks.
    void writeSimReport(const std::string& type, const std::string& fishKey, float value);
    void stopSimulation();
    // Seconds of game time simulated so far in the running simulation.
    float simTimeSecCounter = 0.0f;
    // Per fish, in the order first reported; kept after the run until the next start.
    OrderedTable<SimFish> simFishReport;
    // Every line the simulation wrote to the log since it started: the count table, any
    // time-scale change, and at the end the per-fish lines and the totals.
    std::vector<std::string> simLogLines;

    // Timed rewards: the turtle, the reward drops, the attendance calendar, the event.
    // The event notice, once, while the event runs; then `then`.
    void showEvent(Done then);
    // Half a second into play, the day's attendance check (checkAttendance).
    void showAtt();
    // The check itself on the wall clock's local date: the first start opens the calendar
    // on "d0"; a later date grants the next day, up to the seventh.
    void checkAttendance();
    // Grants a calendar day's reward at the squid's mouth.
    void giveAttReward(const std::string& key);
    // The calendar's fish: unlocked in the book for free, or its price when it already is.
    void giveFish(const std::string& key);
    // The stored day, 0 to kLastAttendanceDay; another stored number is played as the
    // nearest of them.
    int getAttendanceDay() const;
    void saveAttendanceDay(int day);
    // Per second: counts towards the next turtle while it is away and no boost runs.
    void checkTurtleTime();
    // Sends the turtle past the squid now, from right to left.
    void startTurtleTime();
    // The scene's turtle, or null when the scene has none.
    RewardTurtle* getTurtleInGame() const;
    bool isTurtleOut() const;
    // Reward drops: `count` items worth `value` each from the pool at `position`, then the
    // reward sound once. The multiplied twins are the reward box's bigger choice; the
    // caller multiplies the count. Each returns how many items came out.
    int makeCoin(int value, int count, engine::Vec2 position);
    int makeGene(int value, int count, engine::Vec2 position);
    int makeCucumber(int value, int count, engine::Vec2 position);
    int makeAdsCoin(int value, int count, engine::Vec2 position);
    int makeAdsGene(int value, int count, engine::Vec2 position);
    int makeAdsCucumber(int value, int count, engine::Vec2 position);
    // The reward box's answer: the items of `type` drop where the turtle is, `count` of
    // them, or `count` × adsMulti with `isAds`. How many came out; 0 for another type.
    int takeTurtleReward(const std::string& type, int value, int count, bool isAds);

    // Boost state and the multipliers the squid swims with.
    // The balance simulation runs: the squid then steers itself too.
    bool isSim = false;
    // A designer's run of a new game (`squid simulate --new-game`): the squid steers itself
    // as on a boost but without the boost's multipliers, and every meal is tallied as in
    // the balance simulation; everything else plays as for a player.
    bool isAutoPilot = false;
    // Meals are tallied per fish (writeSimReport): the simulation or the autopilot runs.
    bool isTallyingMeals() const { return isSim || isAutoPilot; }
    // The composed multipliers (rebuilt by refreshBuff).
    Buff buff;
    const Buff& getBuff() const { return buff; }
    // Starts the short boost (`isAds` false) or the long one; refused while a boost runs
    // or cools down. Both start at once.
    bool startBoost(bool isAds);
    // Sets both times for a new boost and brings its multipliers in.
    void setBuff(bool isAds);
    // Ends the boost and its cool-down at once (debug panel).
    void stopBoost();
    // Per-second steps of squidLoop: the cool-down, then (after the turtle) the boost.
    void checkBoostCoolTime();
    void checkAdsBuffTime();
    // A boost runs.
    bool isPowerUp() const;
    // The squid steers itself: a boost runs, the balance simulation or the autopilot does.
    bool isAutoMove() const;

    // Zones and fish spawning.
    // Every fish that zones ever spawned, per key. A fish counts as alive while its object
    // is active; pooled instances come back, so each is listed once and never removed.
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> zoneFishList;
    // Balance simulation: how many fish of each fish level ("lv3") the sea keeps.
    std::map<std::string, int> simFishCount;
    // Spawns at most one fish in the area: the next kind of the fish table, counting on
    // from where the area stopped last time, that suits the area and has fewer alive than
    // its target. True when a fish came out. False when the walk went full circle, leaving
    // the area as it was, or stopped at a kind that could not be spawned (its template is
    // missing), leaving the area's next walk to start after that kind.
    bool makeFishFromZone(ZoneArea& zoneArea);
    // The squid can swim into the area: no gate closes it off or that gate is broken
    // (gates stay broken across generations).
    bool isAreaReachable(const ZoneArea& zoneArea);
    // `count` fish of the kind at random points of the area; how many came out.
    int makeFish(const std::string& fishKey, int count, const ZoneArea& zoneArea);
    // One fish from the pool at the point, handed its record and area, listed as alive.
    engine::GameObject* spawnFish(const std::string& fishKey, float posX, float posY,
                                  const ZoneArea& zoneArea);
    // The zones' tick interval: the emptier the sea, the shorter.
    float getZoneLoopInterval() const;
    // How many of the kind the sea keeps; nothing when the kind has no target (locked, or
    // no count for its level in the simulation).
    std::optional<int> getFishTarget(const Fish& fish) const;
    int getLiveFishCount(const std::string& fishKey) const;
    // How many of the kind its pool should hold ahead of play: its target and one to
    // spare (a fish given back late), for a locked kind what its unlock brings, for a
    // special fish what its purchase brings; 0 for an event's fish out of its event.
    int getFishWantedAhead(const Fish& fish) const;
    // Sizes the fish pools to getFishWantedAhead, one instance a frame under the start-up
    // cover, and again as targets rise, so a kind unlocked, bought or levelled up in the
    // book spawns without building (or reading art) in play.
    void buildFishAhead();
    // One instance for the first kind whose pool is short; false when none is.
    bool buildOneFishAhead();
    // Catch-up ticks each zone makes at start-up for the minutes since the last quit; 0
    // without a readable quit time.
    long long getMakeFishCountFromQuitTime();

    // Growth and economy: weight, levels and tiers, coins, DNA, the composed multipliers
    // and the floating numbers that show each gain.
    // Scene setting: the fractions a running boost adds to the buff (its texts are unused).
    Buff adsBuffConst;
    // The interface canvas that the floating numbers rise on, by path from the scene roots.
    std::string floatCanvasObjPath = "layeredUI/canvas_float";
    // Credits eaten weight and returns what was gained: nothing below 1 kg or on the last
    // level. Reaching the level's threshold gives one level, and the weight above it is lost.
    float getExp(float exp);
    // Coins with the coin multiplier (halves to even), shown floating; the first call with
    // `showTuto` shows the coin tutorial.
    void getCoin(int coin, bool showTuto);
    // Coins as they are; nothing for 0 or less.
    void addCoinValue(int coin);
    // Spends `coin` if there are enough; otherwise nothing happens (callers check first).
    void useCoin(int coin);
    int getCurrentCoin() const { return squidGeneration.current_coin; }
    // DNA, rounded, without multiplier or cap, while the generation's bar is not full.
    void getGene(float gene, bool showTuto);
    // Floating gains above the squid's mouth.
    void showKg(float realExp, bool isMinus);
    void showGene(int gene);
    void showCoin(int coin);
    // One floating text from the pool "UI/number"; null when the scene cannot show one.
    engine::GameObject* showTextObj(const std::string& text, engine::Color color,
                                    engine::Color outlineColor);
    // The next level, through its cut scene; the tier follows when the cut scene ends.
    void levelUp();
    // The next tier: longer tentacles, the new body and background.
    void tierUp();
    // Every pet equipped at least once in this run, in the order first equipped; an entry
    // stays, equipped or not, until the scene ends.
    struct EquipPet {
        std::string key;
        engine::Ref<PetCompanion> pet;
    };
    std::vector<EquipPet> equipPetList;
    void refreshEquipPet();
    // Brings the pet out, creating it from "Pet/{key}" the first time; nothing for a key
    // the pet table lacks. Ownership is the pet list's to check.
    void equipPet(const std::string& petName);
    void unEquipPet(const std::string& petName);
    bool isPetEquip(const std::string& key) const;
    // Term texts in the player's language, from data/Localization.
    adapters::Localization& localization();

    // Only an answer from the service itself changes the switches; cached or default
    // values leave them as they are.
    void applyRemoteSettings(const adapters::RemoteAnswer& answer);

  private:
    void start();
    void tapCheck();
    engine::Routine saveInterval300Sec();
    void loadSquidGeneration();
    void loadFishLevel();
    void loadFishCount();
    void loadChargedList();
    // The text stored under `key`; nothing when absent. A value of another type is kept
    // aside (SaveStore::keepEntryAside) and reads as nothing.
    std::optional<std::string> loadSavedText(std::string_view key);
    // Keeps the stored value of `key` aside when reading it met `problems`, and logs it.
    void keepAsideIfDamaged(std::string_view key, const std::vector<std::string>& problems);
    std::optional<WorldArea> worldArea() const;
    void saveSquidGeneration();
    void saveFishLevel();
    // Stores savedText_, the record just written, under `key`.
    void saveRecordText(std::string_view key);
    void saveFishCount();
    // The new squid of generation `generation` takes over from the old one.
    void completeBreed(int generation);
    // The old squid leaves play and the hatchling of `generation` is made, not assembled.
    void beginHatch(int generation);
    // Behind the egg, once the parts are made: the hatchling begun, then assembled a
    // piece a frame.
    void hatchBehindTheEgg();
    // One part a call of what saveData() writes, the hand-over to the background writer
    // last; true once it is handed over.
    bool saveSlice(int step);
    // Makes the squid of the current record and gives it the camera, not assembled yet.
    SquidAvatar* placeSquid();
    // The record the squid of `generation` hatches with, from the current one.
    SquidGeneration hatchlingOf(int generation) const;
    // One slice of the hatchling's legs, made while the egg hatches.
    void prepareHatchling();
    // One piece a frame of the squid the last hatchling took over from, so that no frame
    // destroys a whole squid.
    void dismantleRetired();
    // The ending, for the first whale a squid eats.
    void checkEnding(const std::string& fishKey);
    // Spends `price` when there is one; callers have checked the coins.
    void payCoins(int price);
    void findCollaborators();
    // A line of the simulation's report: to the log, and kept in simLogLines.
    void writeSimLine(std::string line);
    void stopWithError(const std::string& message);
    PetCompanion* makePet(const Pet& stat);
    int makeReward(const char* templatePath, int value, int count, engine::Vec2 position);
    engine::Routine attendanceAfterStart();
    bool keepDamagedCalendarAside();
    engine::GameObject* turtleObject() const;

    static inline GameManager* self_ = nullptr;

    bool isInit_ = false;
    bool started_ = false;
    bool saving_ = false;
    // Each save writes its records' texts here, into room kept from the last save.
    std::string savedText_;
    std::vector<std::string> savedPets_;
    std::vector<BuffSource> buffSources_;  // refreshBuff's, kept with its room
    // Game time of buildFishAhead's next look. The first frames build the scene's own pools
    // ahead and take the start's art, and the cover shows for three seconds: the fish come
    // after half a second and are built in well under one.
    double nextFishLook_ = 0.5;
    bool toldSaveFailure_ = false;
    bool isBreeding_ = false;
    // The hatchling's generation, tier and mutant tentacles, while its egg hatches.
    int hatchlingGeneration_ = 0;
    int hatchlingTier_ = 0;
    int hatchlingLongLegs_ = 0;
    // How far the hatchling is behind the egg.
    enum class Hatch { Parts, Begun, Whole, Saved };
    Hatch hatch_ = Hatch::Parts;
    int saveStep_ = 0;        // the part of the hatchling's save written next behind the egg
    bool partsMade_ = false;  // the parent has made every part the hatchling needs
    engine::Ref<SquidAvatar> squidInGame_;
    // The squid a hatchling took over from: switched off, and destroyed piece by piece.
    engine::Ref<engine::GameObject> retiredSquid_;
    UiController* um = nullptr;
    bool idle_ = false;  // a second controller in the scene: it never starts
    SoundPlayer* ADM = nullptr;
    PushScheduler* PM = nullptr;
    EventLogger* LM = nullptr;
    ObjectPool* pool_ = nullptr;
    std::unique_ptr<UiController> fallbackUi_;
    std::unique_ptr<adapters::SaveStore> saveStore_;
    std::unique_ptr<adapters::Preferences> prefs_;
    std::unique_ptr<adapters::Localization> localization_;
    std::unique_ptr<adapters::RemoteConfig> remoteConfig_;
};

}  // namespace core
