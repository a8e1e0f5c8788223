/*
 * Runs the scene's game controller from waking to quitting. Waking only claims the shared pointer
 * and asks for the remote settings; the first update does the real start-up: balance tables, saved
 * record, interface, squid and zones, then the opening dialogs. After that two clocks drive play,
 * the per-frame update for taps and sliced hatching work, and a one-second loop for timers. The
 * current progress record decides camera size, background and start point, so those refreshes must
 * run again once it changes. Collaborators other than the interface may be null and are checked at
 * each use.
 */
#include "core/game_manager.hpp"

#include <cmath>

#include "adapters/localization.hpp"
#include "adapters/paths.hpp"
#include "adapters/preferences.hpp"
#include "adapters/remote_config.hpp"
#include "adapters/save_store.hpp"
#include "core/store_keys.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/layers.hpp"
#include "engine/log.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/follow_camera.hpp"
#include "engine/scene.hpp"

namespace core {

namespace {

// Stands in when the scene has no interface: the role's own defaults finish every dialog
// at once, so the game's sequencing still runs (headless balance runs, core tests).
class SilentUi final : public UiController {};

// The first component of the scene that plays a role.
template <class Role>
Role* findRole(engine::Scene& scene) {
    // The cast is made at run time, so it also finds a role that a component inherits beside
    // Component. With several candidates the scene's own order decides.
    for (engine::Component* c : scene.activeComponents<engine::Component>())
        if (auto* role = dynamic_cast<Role*>(c)) return role;
    return nullptr;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the
// adapters held by unique_ptr; destroying those members needs the complete types included above.
GameManager::GameManager() = default;

GameManager::~GameManager() {
    // An idle second controller, or an old scene's controller that goes after the next one has
    // taken over, must not clear a pointer that is no longer its own.
    if (self_ == this) self_ = nullptr;
}

void GameManager::load(const nlohmann::json& f, engine::TemplateContext& context) {
    Component::load(f, context);
    using engine::field;
    // Each read passes the member's present value as the fallback, so a setting the scene leaves
    // out keeps the default given in the header.
    zoneLoopInterval = field(f, "zoneLoopInterval", zoneLoopInterval);
    turtleTimeInterval = field(f, "turtleTimeInterval", turtleTimeInterval);
    noAdsBuffTime = field(f, "noAdsBuffTime", noAdsBuffTime);
    adsBuffTime = field(f, "adsBuffTime", adsBuffTime);
    adsBuffCoolTime = field(f, "adsBuffCoolTime", adsBuffCoolTime);
    adsBuffConst = readBuffFractions(f, "adsBuffConst", adsBuffConst);
    adsMulti = field(f, "adsMulti", adsMulti);
    adsGeneProp = field(f, "adsGeneProp", adsGeneProp);
    adsCcbProp = field(f, "adsCcbProp", adsCcbProp);
    adsCcbGeneProbPerLevel = field(f, "adsCcbGeneProbPerLevel", adsCcbGeneProbPerLevel);
    adsCoinProbPerUnlockLv = field(f, "adsCoinProbPerUnlockLv", adsCoinProbPerUnlockLv);
    makeFishConstFromQuitTime = field(f, "makeFishConstFromQuitTime", makeFishConstFromQuitTime);
    indicatorCount = field(f, "indicatorCount", indicatorCount);
    startPlanktonLevel = field(f, "startPlanktonLevel", startPlanktonLevel);
    squidInGameTemplate = field(f, "squidInGameTemplate", squidInGameTemplate);
    remoteConfigUrl = field(f, "remoteConfigUrl", remoteConfigUrl);
    gen1Fixed = field(f, "gen1Fixed", gen1Fixed);
    simGeneration = field(f, "simGeneration", simGeneration);
    simLevel = field(f, "simLevel", simLevel);
    simFishCountConst = field(f, "simFishCountConst", simFishCountConst);
    simTimeMin = field(f, "simTimeMin", simTimeMin);
    simSpeed = field(f, "simSpeed", simSpeed);
    envObjPath = field(f, "envObj", envObjPath);
    zoneListObjPath = field(f, "zoneListObj", zoneListObjPath);
    loadingObjPath = field(f, "loadingObj", loadingObjPath);
    turtlePath = field(f, "turtleInGame", turtlePath);
    floatCanvasObjPath = field(f, "floatCanvasObj", floatCanvasObjPath);
    worldObjPath = field(f, "worldObj", worldObjPath);
    // An array replaces the whole list, even when it is empty; a missing key or a value of another
    // type leaves the list as it was.
    if (const auto it = f.find("startPoint"); it != f.end() && it->is_array()) {
        startPoint.clear();
        for (const auto& p : *it)
            startPoint.push_back({field(p, "name", std::string()), field(p, "start_level", 1),
                                  field(p, "end_level", 1), engine::fieldVec2(p, "point")});
    }
}

// Creation, before the first frame.
void GameManager::awake() {
    // The game has one controller; everything reaches it through getGm(). A second one in
    // the same scene (refused by the content check) stays idle rather than taking over from
    // the one already starting, whose collaborators would then be missing.
    if (self_ && self_ != this && &self_->scene() == &scene()) {
        engine::log().error("a second game controller at \"{}\" stays idle", gameObject().name());
        // The early return leaves remoteConfig_ null, so update() has to test idle_ before it
        // polls.
        idle_ = true;
        return;
    }
    // Also reached while self_ still names the controller of another scene: the newcomer then
    // takes over the pointer.
    remoteConfig_ = std::make_unique<adapters::RemoteConfig>(
        adapters::RemoteConfigSettings{.url = remoteConfigUrl});
    remoteConfig_->fetch([this](const adapters::RemoteAnswer& a) { applyRemoteSettings(a); });
    PLATFORM = "aos";
    // From here getGm() answers, but ui() dereferences um, which stays null until
    // findCollaborators() runs in the first frame. Components waking in between must not use it.
    self_ = this;
    setGameFrameRate();
}

void GameManager::onDestroy() {
    if (self_ == this) self_ = nullptr;
}

void GameManager::applyRemoteSettings(const adapters::RemoteAnswer& answer) {
    // Cached or default values are not the service's word: they change nothing.
    if (answer.origin != adapters::ConfigOrigin::remote) return;
    // The fallback 0 means that a remote answer without the key switches the event off, as does a
    // number other than 1.
    isHalloweenEvent = answer.getInt("halloween_event", 0) == 1;
    isDebugAllowed = answer.getInt("ddd", 0) == 1;
}

adapters::Preferences& GameManager::prefs() {
    // Created on first use because awake() already needs the battery setting, long before init()
    // runs.
    if (!prefs_) prefs_ = std::make_unique<adapters::Preferences>();
    return *prefs_;
}

void GameManager::setGameFrameRate() {
    engine::Application& app = scene().application();
    app.vsync = false;
    app.targetFrameRate =
        prefs().getInt(kPrefConfigBattery, kPrefConfigBatteryDefault) == 1 ? 45 : 60;
    app.screenMaySleep = false;
}

void GameManager::findCollaborators() {
    um = findRole<UiController>(scene());
    if (!um) {
        fallbackUi_ = std::make_unique<SilentUi>();
        um = fallbackUi_.get();
    }
    ADM = findRole<SoundPlayer>(scene());
    PM = findRole<PushScheduler>(scene());
    LM = findRole<EventLogger>(scene());
    pool_ = findRole<ObjectPool>(scene());
}

// This only reports and asks the application to fail; it does not leave the caller, which must
// return by itself as init() does.
void GameManager::stopWithError(const std::string& message) {
    engine::log().critical("{}", message);
    startupError = message;
    scene().application().fail(message);
}

void GameManager::update() {
    if (idle_) return;
    remoteConfig_->poll();
    if (!started_) {
        // Set before start() so that start-up is tried once, even when it ends in an error.
        started_ = true;
        start();
        return;
    }
    // Taps wait for a completed start-up. The steps below each do a small share of work a frame,
    // so hatching, clearing away the old squid and filling the fish pools do not pile up in one
    // frame.
    if (isInit_) tapCheck();
    prepareHatchling();
    hatchBehindTheEgg();
    dismantleRetired();
    buildFishAhead();
}

// The first frame. The scene wakes its roots one by one as it builds them, so the
// interface may not exist yet when this controller wakes; by now the whole scene is
// built, and the cover goes up before anything is drawn.
void GameManager::start() {
    if (engine::GameObject* cover = scene().find(loadingObjPath))
        cover->setActive(true);
    else
        engine::log().warn("the scene has no start-up cover at {}", loadingObjPath);
    init();
    // When the tables could not be read, init() returned before um was set, and startSession()
    // would call through a null pointer.
    if (isInit_) startSession(3.0f, true);
}

void GameManager::init() {
    if (engine::GameObject* turtle = scene().find(turtlePath)) turtle->setActive(false);
    std::string problem;
    if (!gameData.loadGameData(scene().resources(), problem)) {
        stopWithError(problem);
        return;
    }
    // The order matters: the record must be loaded before the squid and pets are made from it, and
    // the collaborators found before um is used here or by the repeating squidLoop().
    loadSavedData();
    localization();  // before any text or number is written
    findCollaborators();
    um->init();
    if (ADM) ADM->init();
    setSquid();
    initEnv();
    loadEquipPetList();
    invokeRepeating([this] { squidLoop(); }, 1.0f, 1.0f);
    startRoutine(saveInterval300Sec());
    if (PM) PM->setPush();
    isInit_ = true;
}

void GameManager::startSession(float delay, bool isSessionFirst) {
    refreshCamera();
    refreshBuff();
    refreshEnvBg();
    um->refreshTopExp();
    um->refreshTopGene();
    um->refreshTopLevel();
    um->refreshBuff();
    um->refreshBoostBtn();
    um->refreshAdsOkBtnText(false);
    um->refreshPetItems();
    um->refreshFishBookItems();
    // The dialogs form a chain, each opening the next from its completion callback. A first squid
    // gets intro, tutorial, event notice and attendance; a later session's first start gets only
    // the last two; otherwise nothing is shown.
    um->hideCutScene(delay, [this, isSessionFirst] {
        if (isFirstSquid) {
            // Cleared before the intro opens, so a later startSession() in the same run does not
            // play it again.
            isFirstSquid = false;
            um->showIntroCutScene([this] {
                um->showTutorial("start", [this] { showEvent([this] { showAtt(); }); });
            });
            if (LM) {
                LM->lvUp(1, 1);
                LM->genUp(1, 1);
            }
        } else if (isSessionFirst) {
            showEvent([this] { showAtt(); });
        }
    });
}

void GameManager::squidLoop() {
    // The cool-down is stepped before the turtle and the boost after it, so the turtle's check
    // sees the boost as it stood before this tick's step.
    checkBoostCoolTime();
    checkTurtleTime();
    checkAdsBuffTime();
    randomBubble();
    checkSimTime();
    um->refreshBuff();
    // The background write of the last save has long finished by the next tick.
    tellIfTheSaveFailed();
}

void GameManager::randomBubble() {
    engine::Random& rnd = scene().random();
    // Draws above 50 give up, so a bubble comes on about half of the ticks.
    if (rnd.range(0, 100) > 50) return;
    // Drawn before the checks below, so the random sequence advances equally whether or not a
    // camera, template or pool exists.
    const float x = rnd.range(0.0f, scene().screenSize().x);
    const engine::Camera* cam = engine::Camera::main(scene());
    auto bubble = resourceTemplateLoad("Env/bg_bubble");
    if (!cam || !bubble || !pool_) return;
    const engine::Vec2 world = cam->screenToWorldPoint({x, scene().screenSize().y});
    pool_->spawnObject(*bubble, world, 0.0f, nullptr);
}

// A tap on the turtle claims its reward; nothing happens while a panel pauses the game.
void GameManager::tapCheck() {
    const engine::Input& in = scene().input();
    if (!in.pointerDown || isPause) return;
    const engine::Camera* cam = engine::Camera::main(scene());
    if (!cam) return;
    const engine::Vec2 p = cam->screenToWorldPoint(in.pointerPosition);
    const auto hits =
        scene().physics().overlapCircle(p, 0.001f, engine::Layers::mask({"fish"}), 16);
    for (const auto& hit : hits) {
        // Other colliders under the finger are passed over. The first turtle found ends the
        // search, whether or not its reward could be claimed.
        if (!hit.collider || !hit.collider->gameObject().compareTag("turtle")) continue;
        // The collider may sit on a child object, so the reward component is looked for up the
        // hierarchy.
        auto* turtle = hit.collider->gameObject().getInParent<RewardTurtle>();
        if (turtle && !isPause && turtle->use()) turtle->showDialog();
        break;
    }
}

void GameManager::pauseGame() {
    // Pauses are not counted: one resumeGame() ends however many came before it.
    scene().clock().timeScale = 0.0f;
    isPause = true;
}

void GameManager::resumeGame() {
    // Returns to normal speed, not to the scale before the pause; in a balance simulation
    // checkSimTime() sets simSpeed again.
    scene().clock().timeScale = 1.0f;
    isPause = false;
}

void GameManager::onMessage(const std::string& name) {
    if (idle_) return;
    if (name == "OnApplicationPause") {
        // A phone may end a paused game at any time: the write must be on disk first.
        saveData();
        waitForSave();
    } else if (name == "OnApplicationQuit") {
        // Recorded ahead of saveData(), the only call that writes the save file. The next start
        // reads this time to work out the zones' catch-up ticks.
        saveQuitTime();
        saveData();
        waitForSave();
        if (LM) LM->save();
        engine::log().info("quit game");
    }
}

void GameManager::quitGame() {
    engine::log().info("quit");
    scene().application().quit();
}

// Camera and background follow the progress.
void GameManager::refreshCamera() {
    engine::Camera* cam = engine::Camera::main(scene());
    if (!cam) return;
    // Level 6 still sees 6 world units above and below the centre; level 7 widens that to 8.
    cam->orthographicSize = squidGeneration.current_level < 7 ? 6.0f : 8.0f;
    // Half the visible width and height in world units, kept current with the size.
    screenSize = cam->halfExtents();
}

void GameManager::refreshEnvBg() {
    engine::GameObject* env = scene().find(envObjPath);
    if (!env) return;
    const std::string active = "tier" + std::to_string(squidGeneration.current_tier);
    // At tier 3 only the child named "tier3" stays on. A tier without a child of that name
    // switches them all off.
    for (const auto& child : env->children()) child->setActive(child->name() == active);
}

void GameManager::setSquid() {
    if (SquidAvatar* squid = placeSquid()) squid->init();
}

SquidAvatar* GameManager::placeSquid() {
    // Taken before the reset, since the old squid must stay reachable: the new one takes its
    // prepared leg units below, and only then is it switched off.
    engine::GameObject* previous = squidInGame_ ? &squidInGame_->gameObject() : nullptr;
    // Emptied first, so a missing or unsuitable template leaves no squid in play and the null
    // result tells the caller.
    squidInGame_.reset();
    auto templ = resourceTemplateLoad(squidInGameTemplate);
    if (templ) {
        if (engine::GameObject* obj = scene().instantiate(*templ)) {
            if (auto* squid = obj->get<SquidAvatar>()) {
                squidInGame_ = squid;
                for (engine::FollowCamera* follow : scene().followCameras()) follow->target = obj;
                if (SquidAvatar* parent = previous ? previous->get<SquidAvatar>() : nullptr)
                    squid->takeHatchlingUnits(*parent);
            } else {
                engine::log().error("template {} has no squid controller", squidInGameTemplate);
                obj->destroy();
            }
        }
    }
    if (previous) {
        // Switched off, it is no longer in play; destroying all of it at once would cost
        // the hatch frame about a third of its work.
        previous->setActive(false);
        // Normally dismantleRetired() has taken the earlier squid apart by now; if one is still
        // left, it goes at once, because only one can be held.
        if (retiredSquid_) retiredSquid_->destroy();
        retiredSquid_ = previous;
    }
    return squidInGame_.get();
}

void GameManager::initEnv() {
    engine::GameObject* list = scene().find(zoneListObjPath);
    if (!list) return;
    int index = 0;
    for (const auto& child : list->children())
        if (auto* zone = child->get<SeaZone>()) zone->init(index++);
}

void GameManager::setSquidStartPoint() {
    engine::Vec2 at;
    // There is no early exit, so the last matching range wins: with ranges 1 to 3 and 3 to 5,
    // level 3 starts at the second point.
    for (const StartPoint& p : startPoint)
        if (p.start_level <= squidGeneration.current_level &&
            squidGeneration.current_level <= p.end_level)
            at = p.point;
    if (squidInGame_) squidInGame_->gameObject().setPosition(at);
}

std::shared_ptr<const engine::Template> GameManager::resourceTemplateLoad(std::string_view path) {
    return scene().resources().templ(path);
}

std::shared_ptr<const engine::Sprite> GameManager::resourceSpriteLoad(const std::string& path) {
    return scene().resources().sprite(path);
}

const std::vector<std::shared_ptr<const engine::Sprite>>& GameManager::resourceSpriteAllLoad(
    const std::string& path) {
    return scene().resources().spriteSheet(path);
}

std::string GameManager::kDigit(int value, int min) {
    if (value < min) return engine::format("{0}", value);
    // With min 1000, 999 stays "999", 2000 gives "2K" and 12345 gives "12.3K". The whole-number
    // test comes before rounding, so 1999 reads "2.0K".
    const float x = static_cast<float>(value) / 1000.0f;
    return x == std::floor(x) ? engine::format("{0:F0}K", x) : engine::format("{0:F1}K", x);
}

std::string GameManager::getPrettyTime(float seconds) {
    // 125.7 seconds gives 2 minutes and 5 seconds, "2:05". Minutes do not roll over into hours:
    // 3600 reads "60:00".
    const float m = std::floor(seconds / 60.0f);
    const float s = std::floor(seconds - 60.0f * m);
    return engine::format("{0:0}:{1:00}", m, s);
}

}  // namespace core
