#include "app/game_host.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "adapters/audio.hpp"
#include "adapters/file_io.hpp"
#include "adapters/paths.hpp"
#include "app/game_setup.hpp"
#include "app/start_cover.hpp"
#include "app/stop_signals.hpp"
#include "core/game_manager.hpp"
#include "engine/log.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/software_canvas.hpp"
#include "engine/resources.hpp"
#include "engine/scene_file.hpp"
#include "engine/threads.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_render.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui/ui_manager.hpp"

namespace app {

namespace fs = std::filesystem;
using engine::Vec2;

namespace {
constexpr const char* kDemoScene = "demo";

// AddressSanitizer's leak check runs as the program ends normally.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeaksChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
constexpr bool kLeaksChecked = true;
#else
constexpr bool kLeaksChecked = false;
#endif
#else
constexpr bool kLeaksChecked = false;
#endif

// A new folder of its own under the system's temporary folder; nothing when none can be made.
std::optional<fs::path> makeTempSaveDir() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return std::nullopt;
    std::string pattern = (base / "squid-save-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) return fs::path(made);
    return std::nullopt;
}

// Microseconds of the wall clock folded into the 32 bits the random source takes, so the
// logged seed replays the same sea with --seed.
std::uint64_t clockSeed() {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    const auto bits = static_cast<std::uint64_t>(us);
    return static_cast<std::uint32_t>(bits ^ (bits >> 32));
}

// The sprites of the objects a scene shows as it starts (none under a hidden object), in
// the order the build asks for them.
void collectShownSprites(const nlohmann::json& tree, std::vector<std::string>& paths) {
    if (tree.is_array()) {
        for (const auto& element : tree) collectShownSprites(element, paths);
        return;
    }
    if (!tree.is_object()) return;
    if (const auto active = tree.find("active"); active != tree.end() && *active == false) return;
    if (const auto sprite = tree.find("sprite"); sprite != tree.end() && sprite->is_string()) {
        const std::string& path = sprite->get_ref<const std::string&>();
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    }
    for (const auto& [key, value] : tree.items())
        if (value.is_structured()) collectShownSprites(value, paths);
}

}  // namespace

struct GameHost::SceneStart {
    fs::path file;
    nlohmann::json document;
    nlohmann::json cover;  // the start-up cover alone, for a screen that shows it first
    std::string problem;   // the file cannot be read or is no scene
    std::shared_ptr<engine::Resources> resources;
};

GameHost::GameHost(HostOptions options)
    : options_(std::move(options)), platform_(makePlatform(*this)) {}

GameHost::~GameHost() {
    // The scene's objects go before the screen they were drawn on.
    scene_.reset();
    platform_.reset();
    removeOwnedSaveDir();
}

void GameHost::removeOwnedSaveDir() {
    // A temporary save folder served this run only: the next run makes its own.
    if (!ownsSaveDir_) return;
    ownsSaveDir_ = false;
    std::error_code ec;
    fs::remove_all(saveDir_, ec);
    if (ec) engine::log().warn("cannot remove {}: {}", saveDir_.string(), ec.message());
}

int GameHost::exitAfterQuit(int code) {
    if constexpr (kLeaksChecked) return code;
    removeOwnedSaveDir();
    engine::log().flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

bool GameHost::start() {
    if (!options_.saveDir.empty()) {
        saveDir_ = options_.saveDir;
    } else if (!options_.headless) {
        saveDir_ = adapters::dataFolder();
    } else if (auto temp = makeTempSaveDir()) {
        saveDir_ = *temp;
        ownsSaveDir_ = true;
    } else {
        saveDir_ = "squid-save";  // in the working folder, and kept
    }
    std::string problem;
    const bool folderMade = adapters::makePrivateFolder(saveDir_, &problem);
    adapters::setDataFolder(saveDir_);
    engine::initLog(saveDir_, options_.logToConsole);
    if (!folderMade) engine::log().warn("cannot create the save folder {}", problem);
    // The scene file is read and parsed, and the art begun, while the platform opens its
    // screen (a window takes tens of milliseconds in SDL and the display's server).
    const int preloadThreads = platform_->preloadThreadsWhileOpening();
    std::future<std::unique_ptr<SceneStart>> preparing;
    if constexpr (engine::kThreadsAvailable)
        preparing = std::async(std::launch::async, [&] { return prepareScene(preloadThreads); });
    else
        sceneStart_ = prepareScene(preloadThreads);
    const bool opened = platform_->open(error_);
    if (preparing.valid()) sceneStart_ = preparing.get();
    if (!opened) return false;
    sceneStart_->resources->setPreloadThreads(engine::Resources::spareThreads());
    application_->soundDevice = platform_->playsSound();
    // The player sees the cover at once, not a blank window while the scene is built.
    if (platform_->showsCoverWhileBuilding()) showCover(*sceneStart_);
    return buildScene();
}

void GameHost::showCover(const SceneStart& start) {
    if (start.cover.is_null()) return;
    engine::Scene cover(start.resources);
    cover.setApplication(application_);
    registerGameComponents(cover.registry());
    std::string problem;
    // A cover that cannot be built is the scene's own problem, which its build reports.
    if (!engine::buildSceneDocument(cover, start.cover, start.file.string(), problem)) return;
    render(cover, platform_->backend());
    shown();
}

void GameHost::shown() {
    if (shown_) return;
    shown_ = true;
    // What a player waits for at every launch; the start benchmark times the program from
    // its start to this line.
    engine::log().info("first frame shown");
}

std::unique_ptr<GameHost::SceneStart> GameHost::prepareScene(int threads) const {
    auto start = std::make_unique<SceneStart>();
    start->file = options_.dataDir / "Scene" / (options_.sceneName + ".json");
    start->resources = std::make_shared<engine::Resources>(options_.dataDir);
    start->resources->setPixelsWanted(options_.drawn);
    start->resources->setPreloadThreads(threads);
    // All the art is read in the background from the start, beginning while the scene file
    // is read; then what the scene shows goes first. What the build asks for before its
    // turn is read on the spot, and the rest (hidden objects, every kind a spawn or a
    // tier-up brings) is ready before play needs it.
    start->resources->preload(start->resources->spritePathsUnder("Img"));
    if (engine::readSceneFile(start->file, start->document, start->problem)) {
        std::vector<std::string> shown;
        // The cover's art first, when the screen shows the cover before the scene.
        if (platform_->showsCoverWhileBuilding()) {
            start->cover = startCoverDocument(start->document);
            if (!start->cover.is_null()) collectShownSprites(start->cover.at("objects"), shown);
        }
        collectShownSprites(start->document.at("objects"), shown);
        start->resources->preload(shown, engine::Resources::PreloadOrder::Next);
    }
    return start;
}

bool GameHost::buildScene() {
    // A reload starts from the files as they are now.
    const std::unique_ptr<SceneStart> start =
        sceneStart_ ? std::move(sceneStart_) : prepareScene(engine::Resources::spareThreads());
    const std::shared_ptr<engine::Resources>& resources = start->resources;
    application_->drawn = options_.drawn;
    // The old scene goes first, so its objects never see the new one.
    scene_.reset();
    const std::uint64_t seed = options_.seed ? *options_.seed : options_.headless ? 1 : clockSeed();
    scene_ = std::make_unique<engine::Scene>(resources, seed);
    scene_->setApplication(application_);
    if (!wallClock_) wallClock_ = options_.wallClock;
    if (wallClock_) scene_->wallClock().set(*wallClock_);
    scene_->setScreenSize(platform_->backend().outputSize());
    registerGameComponents(scene_->registry());
    const std::string file = start->file.string();
    std::string problem = start->problem;
    // The engine demo is no game scene: it has none of the game's objects or content.
    const bool gameScene = options_.sceneName != kDemoScene;
    if (!problem.empty() || !engine::buildSceneDocument(*scene_, start->document, file, problem) ||
        (gameScene && !checkGameContent(*scene_, resources, start->document, file, problem))) {
        error_ = problem;
        engine::log().critical("{}", problem);
        return false;
    }
    engine::log().info("scene \"{}\" started (data {}, saves {}, seed {})", options_.sceneName,
                       options_.dataDir.string(), saveDir_.string(), seed);
    return true;
}

void GameHost::stepFrame(float realSeconds) {
    engine::Input& in = scene_->input();
    runScript();
    // A script's quit ends the run before this frame, as a player's would between frames.
    if (quitRequested_) return;
    if (inBackground_) {
        // Nothing of the game runs, but the script's clock goes on to its foreground.
        clock_ += realSeconds;
        in.beginFrame();
        quitOnStopSignal();
        return;
    }
    const engine::Vec2 screen = platform_->backend().outputSize();
    scene_->setScreenSize(screen);
    if (options_.safeTop > 0.0f || options_.safeBottom > 0.0f)
        engine::UiSystem::of(*scene_).setSafeArea(
            engine::ScreenArea{0.0f, options_.safeBottom, screen.x,
                               std::max(1.0f, screen.y - options_.safeTop - options_.safeBottom)});
    scene_->frame(realSeconds);
    clock_ += realSeconds;
    in.beginFrame();
    serveApplication();
    // After the frame: a signal during the start still lets the first frame open the save.
    quitOnStopSignal();
}

void GameHost::holdKey(std::string_view name, bool down) {
    const int held = down ? 1 : 0;
    if (name == "left" || name == "a") keyboardX_[0] = held;
    if (name == "right" || name == "d") keyboardX_[1] = held;
    if (name == "down" || name == "s") keyboardY_[0] = held;
    if (name == "up" || name == "w") keyboardY_[1] = held;
    if ((name == "escape" || name == "back") && down) scene_->input().backPressed = true;
    applyKeyboardAxes();
}

void GameHost::applyKeyboardAxes() {
    scene_->input().keyboardAxes = {static_cast<float>(keyboardX_[1] - keyboardX_[0]),
                                    static_cast<float>(keyboardY_[1] - keyboardY_[0])};
}

void GameHost::serveApplication() {
    engine::Application& app = *application_;
    if (!app.fatalError.empty()) {
        error_ = app.fatalError;
        quitRequested_ = true;  // nothing was loaded, so there is nothing to save
        return;
    }
    if (app.quitRequested) {
        app.quitRequested = false;
        quit();
        return;
    }
    if (!app.urlToOpen.empty()) {
        platform_->openUrl(app.urlToOpen);
        app.urlToOpen.clear();
    }
    if (app.reloadRequested) {
        app.reloadRequested = false;
        const engine::Input keep = scene_->input();
        if (!buildScene()) {
            quitRequested_ = true;
            return;
        }
        scene_->input() = keep;
    }
}

void GameHost::frames(int count) {
    framesOf(count, kFrameSeconds);
}

void GameHost::framesOf(int count, float realSeconds) {
    for (int i = 0; i < count && !quitRequested_; ++i) stepFrame(realSeconds);
}

void GameHost::advance(float seconds) {
    frames(std::max(1, static_cast<int>(std::lround(seconds / kFrameSeconds))));
}

void GameHost::tap(Vec2 screenPoint) {
    pressPointer(screenPoint);
    releasePointer();
}

void GameHost::pressPointer(Vec2 screenPoint) {
    engine::Input& in = scene_->input();
    in.pointerPosition = screenPoint;
    in.pointerDown = in.pointerHeld = true;
    stepFrame(kFrameSeconds);
}

void GameHost::movePointer(Vec2 screenPoint) {
    scene_->input().pointerPosition = screenPoint;
}

void GameHost::releasePointer() {
    engine::Input& in = scene_->input();
    in.pointerHeld = false;
    in.pointerUp = true;
    stepFrame(kFrameSeconds);
}

void GameHost::setJoystick(float horizontal, float vertical) {
    scene_->input().keyboardAxes = {std::clamp(horizontal, -1.0f, 1.0f),
                                    std::clamp(vertical, -1.0f, 1.0f)};
}

core::GameManager* GameHost::gameManager() const {
    return core::GameManager::getGm();
}

ui::UIManager* GameHost::uiManager() const {
    return ui::UIManager::getUm();
}

void GameHost::settle() {
    scene_->setScreenSize(platform_->backend().outputSize());
    scene_->frame(0.0f);
    scene_->input().beginFrame();
}

bool GameHost::clickUi(std::string_view path) {
    const bool pressed = pressControl(path) == Press::Done;
    stepFrame(kFrameSeconds);
    return pressed;
}

// The control is pressed and let go where it is, as a finger on it would, but whatever
// lies over it (a cover, a dialog) is not asked first.
GameHost::Press GameHost::pressControl(std::string_view path, bool onlyCheck) {
    engine::GameObject* element = scene_->find(path);
    if (!element || !element->activeInHierarchy()) return Press::NotShown;
    auto* control = element->get<engine::Selectable>();
    if (!control || !control->enabled()) return Press::NoControl;
    if (!control->interactable()) return Press::NotInteractable;
    if (onlyCheck) return Press::Done;
    engine::PointerEvent event;
    event.canvas = engine::Canvas::of(*element);
    if (const auto center = engine::screenCenterOf(*element)) event.screenPoint = *center;
    if (event.canvas) event.canvasPoint = event.canvas->screenToCanvas(event.screenPoint);
    control->pointerDown(event);
    control->pointerUp(event, true);
    return Press::Done;
}

std::string_view GameHost::pressProblem(Press press) {
    switch (press) {
        case Press::NotShown:
            return "not shown";
        case Press::NotInteractable:
            return "not interactable";
        case Press::NoControl:
            return "no button or other control there";
        case Press::Done:
            break;
    }
    return {};
}

namespace {

std::string pathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::GameObject* o = object.parent(); o; o = o->parent())
        path = o->name() + "/" + path;
    return path;
}

}  // namespace

GameHost::ClickAim GameHost::aimClick(std::string_view path) {
    const Press press = pressControl(path, true);
    if (press != Press::Done) return {std::nullopt, std::string(pressProblem(press))};
    const engine::GameObject& element = *scene_->find(path);
    // The interface as this frame lays it out, on the screen the frame draws to.
    scene_->setScreenSize(platform_->backend().outputSize());
    engine::UiSystem& ui = engine::UiSystem::of(*scene_);
    for (engine::Canvas* canvas : ui.canvases()) canvas->layout(scene_->screenSize());
    const std::optional<engine::Rect> rect = engine::screenRectOf(element);
    if (!rect || rect->max.x - rect->min.x < 1.0f || rect->max.y - rect->min.y < 1.0f)
        return {std::nullopt, "zero-sized on the screen"};
    const Vec2 middle = (rect->min + rect->max) * 0.5f;
    const Vec2 screen = scene_->screenSize();
    if (middle.x < 0.0f || middle.y < 0.0f || middle.x >= screen.x || middle.y >= screen.y)
        return {std::nullopt, "off the screen"};
    if (ui.controlAt(middle) != element.get<engine::Selectable>()) {
        const auto hit = ui.hitTest(middle);
        return {std::nullopt,
                hit ? "covered by " + pathOf(*hit->target) : std::string("not under a tap")};
    }
    return {middle, {}};
}

void GameHost::pressBack() {
    scene_->input().backPressed = true;
    stepFrame(kFrameSeconds);
}

void GameHost::setWallClock(std::chrono::system_clock::time_point now) {
    wallClock_ = now;
    scene_->wallClock().set(now);
}

void GameHost::background() {
    scene_->sceneRoot().broadcast("OnApplicationPause");
}

void GameHost::foreground() {
    scene_->sceneRoot().broadcast("OnApplicationResume");
}

void GameHost::quitOnStopSignal() {
    if (stopSignalled() && !quitRequested_) {
        engine::log().info("stop signal: the game saves and quits");
        quit();
    }
}

void GameHost::quit() {
    if (quitRequested_) return;
    platform_->keepForNextRun();
    scene_->sceneRoot().broadcast("OnApplicationQuit");
    quitRequested_ = true;
}

void GameHost::draw() {
    render(*scene_, platform_->backend());
    shown();
}

void GameHost::render(engine::Scene& scene, engine::RenderBackend& backend) {
    const Vec2 previous = scene.screenSize();
    scene.setScreenSize(backend.outputSize());
    // The world, then the interface over it, in one frame.
    backend.beginFrame(engine::sceneBackground(scene));
    engine::drawWorld(scene, backend);
    engine::drawUi(scene, backend);
    backend.endFrame();
    scene.setScreenSize(previous);
}

bool GameHost::saveScreenshot(const fs::path& file) {
    const Vec2 size = platform_->backend().outputSize();
    engine::SoftwareCanvas canvas(static_cast<int>(size.x), static_cast<int>(size.y));
    if (!canvas.valid()) return false;
    render(*scene_, canvas.backend());
    return canvas.savePng(file);
}

// As a phone does with an app that leaves the screen: the game saves, its sounds stop and
// no time passes for it until it comes back.
void GameHost::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    engine::log().info("the game goes to the background");
    platform_->keepForNextRun();
    background();
    adapters::setSoundPaused(true);
    // Keys and the button let go in another window never come back up here: the squid
    // must not swim on by itself when the game returns.
    keyboardX_[0] = keyboardX_[1] = keyboardY_[0] = keyboardY_[1] = 0;
    applyKeyboardAxes();
    engine::Input& in = scene_->input();
    if (in.pointerHeld) {
        in.pointerHeld = false;
        in.pointerUp = true;
    }
}

void GameHost::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    engine::log().info("the game comes back from the background");
    adapters::setSoundPaused(false);
    foreground();
}

}  // namespace app
