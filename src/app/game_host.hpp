#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/host_platform.hpp"
#include "app/input_script.hpp"
#include "engine/math.hpp"
#include "engine/scene.hpp"

namespace core {
class GameManager;
}
namespace ui {
class UIManager;
}

namespace app {

struct HostOptions {
    bool headless = false;
    std::filesystem::path dataDir = "data";
    // Empty: the platform's data folder; headless, a new temporary folder removed at the end.
    std::filesystem::path saveDir;
    // The random source's seed. Without one a window run seeds from the clock, so every
    // launch is a new sea, and a headless run takes 1, so it repeats.
    std::optional<std::uint64_t> seed;
    engine::Vec2 windowSize{540, 960};  // window points, or the headless virtual screen
    // A window opens at `windowSize` when it was asked for; otherwise at the size the
    // player left it at last time.
    bool windowSizeGiven = false;
    std::string sceneName = "game";  // data/Scene/<name>.json
    // Pixels a phone keeps for itself at the top (notch, status bar) and the bottom (home
    // bar), so a desktop or headless run can show how the interface fits such a phone.
    float safeTop = 0.0f;
    float safeBottom = 0.0f;
    // The development log goes to the console too, not only to the save folder's file.
    bool logToConsole = true;
    // False for a run whose frames are never drawn (the balance simulation): the art is read
    // for its sizes only, which is all the play needs of it.
    bool drawn = true;
    // The local wall clock the game sees, held at this moment (empty: the system's clock),
    // so calendar days and time away can be tried out headless.
    std::optional<std::chrono::system_clock::time_point> wallClock;
};

// The shared host: builds the scene, runs its frames, plays input scripts and answers the
// tests. Where it runs (a desktop window, headless with a fixed virtual screen, a browser
// page) is its platform's business (`HostPlatform`). Headless it has a seeded random
// source and runs frames as fast as asked. Tests drive the real game through it.
class GameHost {
  public:
    // The platform comes from the options (`makePlatform`).
    explicit GameHost(HostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Opens the platform's screen and builds the scene. On failure returns false and
    // `error()` names the file and the problem.
    bool start();
    const std::string& error() const { return error_; }

    engine::Scene& scene() { return *scene_; }
    // The game scene's controllers (nullptr in other scenes).
    core::GameManager* gameManager() const;
    ui::UIManager* uiManager() const;
    const HostOptions& options() const { return options_; }
    const std::filesystem::path& saveDir() const { return saveDir_; }
    HostPlatform& platform() { return *platform_; }
    engine::Application& application() { return *application_; }

    // Headless driving, in 60 Hz frames.
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    void frames(int count);
    // Frames of another length, e.g. one physics step each for the balance simulation.
    void framesOf(int count, float realSeconds);
    void advance(float seconds);
    // One frame of `realSeconds` (the script's due actions, then the scene's frame), as a
    // platform's loop runs it; `draw` then shows it on the platform's screen.
    void stepFrame(float realSeconds);
    void draw();
    // A press and release at a screen point (pixels, y down), over two frames.
    void tap(engine::Vec2 screenPoint);
    // The primary pointer goes down at a screen point and is held (one frame runs), moves
    // while held (the next frames see it), and comes up (one frame runs): a drag.
    void pressPointer(engine::Vec2 screenPoint);
    void movePointer(engine::Vec2 screenPoint);
    void releasePointer();
    // The keyboard joystick, each axis -1 ... 1; stays until changed.
    void setJoystick(float horizontal, float vertical);
    // A steering key ("left", "right", "up", "down", or "w", "a", "s", "d") held or let go;
    // "escape" or "back" going down is the back key.
    void holdKey(std::string_view name, bool down);
    void pressBack();
    // Runs the scene's start-up in a frame of no time and no input, so that what it builds
    // (the rows of the interface's lists) is there to check a script against.
    void settle();
    // Presses the control at `path` (from the scene roots, e.g.
    // "layeredUI/floating_panel/close") and runs a frame. False, and nothing pressed, when
    // it is not shown, not interactable or no control.
    bool clickUi(std::string_view path);
    void setWallClock(std::chrono::system_clock::time_point now);
    // The app goes to the background and comes back (the game's own messages only).
    void background();
    void foreground();
    // As a phone does with an app that leaves the screen: the game saves, its sounds stop,
    // what was held is let go, and no frame runs until `enterForeground`.
    void enterBackground();
    void enterForeground();
    // The app is in the background: minimised, or the window lost the focus (on a phone,
    // another app came to the front). The game has saved and no frame runs.
    bool inBackground() const { return inBackground_; }
    // Asks the game to quit (it saves); the host stops after this frame.
    void quit();
    bool quitRequested() const { return quitRequested_; }
    // Ends the program with `code` once the game has quit. Everything the next run reads
    // (the save, the preferences, the window's size) was written and waited for by then, so
    // the scene is not taken apart object by object, which costs more than its first
    // frame; a temporary save folder is still removed. Builds that look for leaks take
    // everything apart as usual: there it returns `code` for main to return.
    int exitAfterQuit(int code);
    // Quits (and so saves) once a stop signal came (stop_signals.hpp); every frame looks.
    void quitOnStopSignal();

    // Renders the current frame through the software renderer into a PNG file.
    bool saveScreenshot(const std::filesystem::path& file);

    // Plays a checked script from the next frame on, on the host's real clock: the time
    // the frames have run, which goes on while the game is paused (headless, 1/60 s a frame).
    void playScript(InputScript script);
    // Every action of the script has been done, the last gesture released.
    bool scriptDone() const;
    // Real seconds the frames have run since the start.
    double clock() const { return clock_; }

  private:
    // What a scene's build starts from: its file as read and the resources, whose art
    // is already being rasterised in the background.
    struct SceneStart;
    std::unique_ptr<SceneStart> prepareScene(int threads) const;
    bool buildScene();
    void removeOwnedSaveDir();
    enum class Press { Done, NotShown, NotInteractable, NoControl };
    // `onlyCheck`: what a press would meet, without pressing.
    Press pressControl(std::string_view path, bool onlyCheck = false);
    static std::string_view pressProblem(Press press);
    // Where a finger would tap the control at `path` (the middle of it) so that the tap
    // reaches it now; or why no tap could: hidden, switched off, zero-sized, off the
    // screen, or covered by something else of the interface.
    struct ClickAim {
        std::optional<engine::Vec2> point;
        std::string problem;
    };
    ClickAim aimClick(std::string_view path);
    // Carries out what the game asked of the application during the last frame.
    void serveApplication();
    void render(engine::Scene& scene, engine::RenderBackend& backend);
    // Draws the start-up cover alone on the platform's screen.
    void showCover(const SceneStart& start);
    // The screen has shown its first frame.
    void shown();
    // Feeds the script's actions that are due into this frame's input.
    void runScript();
    void runAction(const ScriptAction& action);
    bool startPointerAction(const ScriptAction& action);
    void moveGesture();
    void applyKeyboardAxes();

    HostOptions options_;
    std::filesystem::path saveDir_;
    bool ownsSaveDir_ = false;  // a temporary folder made for this run, removed at the end
    std::unique_ptr<engine::Scene> scene_;
    // Made before the window, so the art is read while the window and renderer start.
    std::unique_ptr<SceneStart> sceneStart_;
    std::string error_;
    bool quitRequested_ = false;
    std::unique_ptr<HostPlatform> platform_;
    std::shared_ptr<engine::Application> application_ = std::make_shared<engine::Application>();
    bool inBackground_ = false;
    bool shown_ = false;  // a frame (or the cover) has been shown on the platform's screen
    std::optional<std::chrono::system_clock::time_point> wallClock_;
    int keyboardX_[2] = {0, 0};  // left, right held
    int keyboardY_[2] = {0, 0};  // down, up held

    double clock_ = 0.0;
    std::optional<InputScript> script_;
    std::size_t nextAction_ = 0;
    // Pointer actions wait here while the pointer is still busy with the one before.
    std::deque<std::size_t> pointerQueue_;
    // The script's pointer: down at `from`, moving to `to` over `seconds`, then up. A tap
    // is a gesture of no time.
    struct Gesture {
        bool active = false;
        bool releaseNext = false;
        engine::Vec2 from, to;
        double start = 0.0;
        double seconds = 0.0;
    } gesture_;
};

}  // namespace app
