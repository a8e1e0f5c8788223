#include "app/game_host.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "adapters/paths.hpp"
#include "app/debug_actions.hpp"
#include "app/game_setup.hpp"
#include "app/window_memory.hpp"
#include "core/game_manager.hpp"
#include "engine/log.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/sdl_backend.hpp"
#include "engine/render/software_canvas.hpp"
#include "engine/resources.hpp"
#include "engine/scene_file.hpp"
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
    std::string problem;  // the file cannot be read or is no scene
    std::shared_ptr<engine::Resources> resources;
};

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {}

GameHost::~GameHost() {
    scene_.reset();
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A temporary save folder served this run only: the next run makes its own.
    if (ownsSaveDir_) {
        std::error_code ec;
        fs::remove_all(saveDir_, ec);
        if (ec) engine::log().warn("cannot remove {}: {}", saveDir_.string(), ec.message());
    }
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
    std::error_code ec;
    fs::create_directories(saveDir_, ec);
    adapters::setDataFolder(saveDir_);
    engine::initLog(saveDir_, options_.logToConsole);
    // A window's renderer starts slower with every thread that rasterises beside it (they
    // contend for the same memory), so only a few do until it is up.
    constexpr int kThreadsWhileTheWindowOpens = 2;
    sceneStart_ = prepareScene(options_.headless ? engine::Resources::spareThreads()
                                                 : kThreadsWhileTheWindowOpens);

    if (!options_.headless) {
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
        // A finger is the pointer (and so the joystick), and the phone's back key reaches the
        // game as the back key instead of closing it.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error_ = std::string("cannot start the video system: ") + SDL_GetError();
            return false;
        }
        sdlVideo_ = true;
        WindowSize size{static_cast<int>(options_.windowSize.x),
                        static_cast<int>(options_.windowSize.y)};
        if (!options_.windowSizeGiven)
            size = readWindowSize(saveDir_ / kWindowFileName).value_or(size);
        window_ = SDL_CreateWindow("Squid Sea", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.width, size.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error_ = std::string("cannot open the window: ") + SDL_GetError();
            return false;
        }
        setWindowIcon();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error_ = std::string("cannot create a renderer: ") + SDL_GetError();
            return false;
        }
        sceneStart_->resources->setPreloadThreads(engine::Resources::spareThreads());
        backend_ = std::make_unique<engine::SdlRenderBackend>(renderer_);
        application_->soundDevice = true;
    } else {
        backend_ = std::make_unique<engine::NullRenderBackend>(options_.windowSize);
    }
    return buildScene();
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
    scene_->setScreenSize(backend_->outputSize());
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

void GameHost::step(float realSeconds) {
    engine::Input& in = scene_->input();
    if (!options_.headless) {
        in.keyboardAxes = {static_cast<float>(keyboardX_[1] - keyboardX_[0]),
                           static_cast<float>(keyboardY_[1] - keyboardY_[0])};
    }
    runScript();
    // A script's quit ends the run before this frame, as a player's would between frames.
    if (quitRequested_) return;
    const engine::Vec2 screen = backend_->outputSize();
    scene_->setScreenSize(screen);
    if (options_.safeTop > 0.0f || options_.safeBottom > 0.0f)
        engine::UiSystem::of(*scene_).setSafeArea(
            engine::ScreenArea{0.0f, options_.safeBottom, screen.x,
                               std::max(1.0f, screen.y - options_.safeTop - options_.safeBottom)});
    scene_->frame(realSeconds);
    clock_ += realSeconds;
    in.beginFrame();
    serveApplication();
}

void GameHost::playScript(InputScript script) {
    script_ = std::move(script);
    nextAction_ = 0;
    pointerQueue_.clear();
    gesture_ = {};
}

bool GameHost::scriptDone() const {
    return !script_ ||
           (nextAction_ == script_->actions.size() && pointerQueue_.empty() && !gesture_.active);
}

void GameHost::runScript() {
    if (!script_) return;
    // Float frame times add up a hair short of a whole second; an action at 2 s still
    // belongs to the frame that starts at 2 s.
    constexpr double kSlack = 1e-4;
    const bool released = gesture_.active && gesture_.releaseNext;
    moveGesture();
    const auto& actions = script_->actions;
    while (nextAction_ < actions.size() && actions[nextAction_].at <= clock_ + kSlack) {
        const ScriptAction& action = actions[nextAction_];
        if (action.usesPointer())
            pointerQueue_.push_back(nextAction_);
        else
            runAction(action);
        ++nextAction_;
        if (quitRequested_) return;
    }
    // One pointer, one gesture at a time; a press never shares a frame with a release.
    while (!released && !gesture_.active && !pointerQueue_.empty()) {
        const ScriptAction& action = actions[pointerQueue_.front()];
        pointerQueue_.pop_front();
        startPointerAction(action);
    }
}

void GameHost::moveGesture() {
    if (!gesture_.active) return;
    engine::Input& in = scene_->input();
    if (gesture_.releaseNext) {
        // Where the gesture ended, not where a window's mouse happens to be.
        in.pointerPosition = gesture_.to;
        in.pointerHeld = false;
        in.pointerUp = true;
        gesture_.active = false;
        return;
    }
    const double t = gesture_.seconds > 0.0 ? (clock_ - gesture_.start) / gesture_.seconds : 1.0;
    const float f = static_cast<float>(std::clamp(t, 0.0, 1.0));
    in.pointerPosition = gesture_.from + (gesture_.to - gesture_.from) * f;
    in.pointerHeld = true;
    // The pointer rests at the end for one frame, then comes up.
    if (f >= 1.0f) gesture_.releaseNext = true;
}

bool GameHost::startPointerAction(const ScriptAction& action) {
    const std::string where = script_->file + ":" + std::to_string(action.line);
    Vec2 from = action.from;
    Vec2 to = action.from;
    double seconds = 0.0;
    if (action.kind == ScriptAction::Kind::Click) {
        const std::string path = std::string(kScriptUiRoot) + "/" + action.path;
        // Logged before the press, so what the press sets off is logged after it.
        const Press press = pressControl(path, true);
        if (press == Press::Done) engine::log().info("script {}: click {}", where, path);
        switch (press == Press::Done ? pressControl(path) : press) {
            case Press::Done:
                break;
            case Press::NotShown:
                engine::log().info("script {}: click {}: not shown, nothing happens", where, path);
                break;
            case Press::NotInteractable:
                engine::log().info("script {}: click {}: not interactable, nothing happens", where,
                                   path);
                break;
            case Press::NoControl:
                engine::log().info("script {}: click {}: no button or other control there", where,
                                   path);
                break;
        }
        return false;
    } else if (action.kind == ScriptAction::Kind::Drag) {
        to = action.to;
        seconds = action.seconds;
        engine::log().info("script {}: drag ({}, {}) to ({}, {}) over {} s", where, from.x, from.y,
                           to.x, to.y, seconds);
    } else {
        engine::log().info("script {}: tap ({}, {})", where, from.x, from.y);
    }
    gesture_ = {true, false, from, to, clock_, seconds};
    engine::Input& in = scene_->input();
    in.pointerPosition = from;
    in.pointerDown = in.pointerHeld = true;
    if (seconds <= 0.0) gesture_.releaseNext = true;
    return true;
}

void GameHost::runAction(const ScriptAction& action) {
    using Kind = ScriptAction::Kind;
    const std::string where = script_->file + ":" + std::to_string(action.line);
    switch (action.kind) {
        case Kind::Back:
            engine::log().info("script {}: back", where);
            scene_->input().backPressed = true;
            break;
        case Kind::Key:
            engine::log().info("script {}: key {} {}", where, action.key,
                               action.down ? "down" : "up");
            applyKey(action.key, action.down);
            break;
        case Kind::Background:
            engine::log().info("script {}: background", where);
            background();
            break;
        case Kind::Foreground:
            engine::log().info("script {}: foreground", where);
            foreground();
            break;
        case Kind::Screenshot:
            if (saveScreenshot(action.path))
                engine::log().info("script {}: screenshot {}", where, action.path);
            else
                engine::log().warn("script {}: cannot write the screenshot {}", where, action.path);
            break;
        case Kind::Quit:
            engine::log().info("script {}: quit", where);
            quit();
            break;
        case Kind::Debug: {
            core::GameManager* gm = gameManager();
            const bool done =
                gm && gm->isInit() && runDebugAction(*gm, action.debug, action.debugKey);
            engine::log().info("script {}: debug {}{}{}: {}", where, action.debug,
                               action.debugKey.empty() ? "" : " ", action.debugKey,
                               done ? "done" : "refused");
            break;
        }
        default:
            break;
    }
}

void GameHost::applyKey(const std::string& name, bool down) {
    const int held = down ? 1 : 0;
    if (name == "left" || name == "a") keyboardX_[0] = held;
    if (name == "right" || name == "d") keyboardX_[1] = held;
    if (name == "down" || name == "s") keyboardY_[0] = held;
    if (name == "up" || name == "w") keyboardY_[1] = held;
    if ((name == "escape" || name == "back") && down) scene_->input().backPressed = true;
    // Headless frames keep the axes as set; a window's frames read them from the keys.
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
        // A window hands the address to the system (a browser, or the store on a phone);
        // a headless run only says so.
        if (options_.headless)
            engine::log().info("would open {}", app.urlToOpen);
        else if (SDL_OpenURL(app.urlToOpen.c_str()) != 0)
            engine::log().warn("cannot open {}: {}", app.urlToOpen, SDL_GetError());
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
    for (int i = 0; i < count && !quitRequested_; ++i) step(realSeconds);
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
    step(kFrameSeconds);
}

void GameHost::movePointer(Vec2 screenPoint) {
    scene_->input().pointerPosition = screenPoint;
}

void GameHost::releasePointer() {
    engine::Input& in = scene_->input();
    in.pointerHeld = false;
    in.pointerUp = true;
    step(kFrameSeconds);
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
    scene_->setScreenSize(backend_->outputSize());
    scene_->frame(0.0f);
    scene_->input().beginFrame();
}

bool GameHost::clickUi(std::string_view path) {
    const bool pressed = pressControl(path) == Press::Done;
    step(kFrameSeconds);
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

void GameHost::pressBack() {
    scene_->input().backPressed = true;
    step(kFrameSeconds);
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

void GameHost::quit() {
    if (quitRequested_) return;
    rememberWindowSize();
    scene_->sceneRoot().broadcast("OnApplicationQuit");
    quitRequested_ = true;
}

void GameHost::render(engine::RenderBackend& backend) {
    const Vec2 previous = scene_->screenSize();
    scene_->setScreenSize(backend.outputSize());
    // The world, then the interface over it, in one frame.
    backend.beginFrame(engine::sceneBackground(*scene_));
    engine::drawWorld(*scene_, backend);
    engine::drawUi(*scene_, backend);
    backend.endFrame();
    scene_->setScreenSize(previous);
}

bool GameHost::saveScreenshot(const fs::path& file) {
    const Vec2 size = backend_->outputSize();
    engine::SoftwareCanvas canvas(static_cast<int>(size.x), static_cast<int>(size.y));
    if (!canvas.valid()) return false;
    render(canvas.backend());
    return canvas.savePng(file);
}

void GameHost::applyDisplaySettings() {
    const engine::Application& app = *application_;
    if (app.vsync != vsyncApplied_) {
        SDL_RenderSetVSync(renderer_, app.vsync ? 1 : 0);
        vsyncApplied_ = app.vsync;
    }
    if (app.screenMaySleep)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void GameHost::pollEvents() {
    engine::Input& in = scene_->input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                enterBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                enterForeground();
                break;
            case SDL_WINDOWEVENT:
                onWindowEvent(e.window);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    in.pointerDown = in.pointerHeld = true;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    in.pointerHeld = false;
                    in.pointerUp = true;
                }
                break;
            case SDL_MOUSEWHEEL:
                in.wheel += static_cast<float>(e.wheel.y);
                break;
            case SDL_TEXTINPUT:
                in.text += e.text.text;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // While a text field has the focus, keys type; they do not steer.
                const int down = e.type == SDL_KEYDOWN && !in.textInputWanted ? 1 : 0;
                if (e.type == SDL_KEYDOWN && in.textInputWanted) {
                    if (e.key.keysym.sym == SDLK_BACKSPACE) ++in.textBackspaces;
                    if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                        in.textSubmitted = true;
                }
                switch (e.key.keysym.sym) {
                    case SDLK_LEFT:
                    case SDLK_a:
                        keyboardX_[0] = down;
                        break;
                    case SDLK_RIGHT:
                    case SDLK_d:
                        keyboardX_[1] = down;
                        break;
                    case SDLK_DOWN:
                    case SDLK_s:
                        keyboardY_[0] = down;
                        break;
                    case SDLK_UP:
                    case SDLK_w:
                        keyboardY_[1] = down;
                        break;
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK:
                        if (down && !e.key.repeat) in.backPressed = true;
                        break;
                    case SDLK_F11:
                        if (down && !e.key.repeat) toggleFullscreen();
                        break;
                    default:
                        break;
                }
                break;
            }
            default:
                break;
        }
    }
    // The device's text input (a phone's keyboard) is open only while a field wants it.
    if (in.textInputWanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (in.textInputWanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    // Pointer position in output pixels (HiDPI windows have more pixels than points).
    int mx = 0, my = 0, ww = 1, wh = 1;
    SDL_GetMouseState(&mx, &my);
    SDL_GetWindowSize(window_, &ww, &wh);
    const Vec2 out = backend_->outputSize();
    in.pointerPosition = {mx * out.x / static_cast<float>(std::max(ww, 1)),
                          my * out.y / static_cast<float>(std::max(wh, 1))};
}

int GameHost::runWindow() {
    while (windowFrame()) {
    }
    return error_.empty() ? 0 : 1;
}

bool GameHost::windowFrame() {
    if (quitRequested_) return false;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    if (lastFrameCounter_ == 0) lastFrameCounter_ = frameStart;
    pollEvents();
    if (quitRequested_) return false;
    if (inBackground_) {
        // Nothing runs in the background; wake for the event that brings the game back.
        SDL_WaitEventTimeout(nullptr, 100);
        lastFrameCounter_ = 0;  // the time away is no frame time
        return true;
    }
    const float dt = static_cast<float>((frameStart - lastFrameCounter_) / freq);
    lastFrameCounter_ = frameStart;
    step(dt);
    if (quitRequested_) return false;
    render(*backend_);
    applyDisplaySettings();
    // Without vsync, hold the game's target frame rate instead of spinning.
    const int target = std::max(1, application_->targetFrameRate);
    const double spent = (SDL_GetPerformanceCounter() - frameStart) / freq;
    const double budget = 1.0 / target;
    if (!application_->vsync && spent < budget)
        SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    return true;
}

void GameHost::onWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            enterBackground();
            break;
        // A window comes back restored, maximised or just shown again, as the desktop likes.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            enterForeground();
            break;
        default:
            break;
    }
}

// As a phone does with an app that leaves the screen: the game saves, its sounds stop and
// no time passes for it until it comes back.
void GameHost::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    engine::log().info("the game goes to the background");
    rememberWindowSize();
    background();
    Mix_Pause(-1);
    // Keys and the button let go in another window never come back up here: the squid
    // must not swim on by itself when the game returns.
    keyboardX_[0] = keyboardX_[1] = keyboardY_[0] = keyboardY_[1] = 0;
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
    Mix_Resume(-1);
    foreground();
}

void GameHost::toggleFullscreen() {
    if (!window_) return;
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!fullscreen) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        windowedSize_ = Vec2{static_cast<float>(w), static_cast<float>(h)};
    }
    if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        engine::log().warn("cannot switch fullscreen {}: {}", fullscreen ? "off" : "on",
                           SDL_GetError());
        return;
    }
    if (fullscreen) windowedSize_.reset();
}

void GameHost::setWindowIcon() {
    const fs::path file = options_.dataDir / "Img" / "App" / "icon.svg";
    SDL_Surface* icon = IMG_Load(file.string().c_str());
    if (!icon) {
        engine::log().warn("no window icon from {}: {}", file.string(), IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void GameHost::rememberWindowSize() {
#ifdef __ANDROID__
    return;  // a phone's window is its screen
#endif
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    WindowSize size{w, h};
    // Fullscreen is the screen's size; the next run opens at the window's own.
    if (windowedSize_)
        size = {static_cast<int>(windowedSize_->x), static_cast<int>(windowedSize_->y)};
    else if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED))
        return;
    writeWindowSize(saveDir_ / kWindowFileName, size);
}

}  // namespace app
