#include <gtest/gtest.h>

#include "support/headless_options.hpp"

#include "support/program_run.hpp"
#include "support/temp_dir.hpp"
#include "support/welcome.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/game_host.hpp"
#include "app/input_script.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/ui/button.hpp"
#include "ui/ui_manager.hpp"

#include <spdlog/sinks/ostream_sink.h>

namespace fs = std::filesystem;
using app::ScriptAction;
using engine::Vec2;

namespace {

app::HostOptions gameOptions(const fs::path& saveDir) {
    app::HostOptions o = test_support::headlessOptions(saveDir);
    return o;
}

app::InputScript parse(const std::string& text) {
    std::string problem;
    auto script = app::parseInputScript(text, "run.txt", problem);
    EXPECT_TRUE(script) << problem;
    return script.value_or(app::InputScript{});
}

using test_support::ProgramRun;

// The squid program from outside, its standard error with its output.
ProgramRun squid(const std::string& arguments) {
    const std::string command =
        std::string("'") + SQUID_BINARY_DIR + "/squid' --headless " + arguments + " 2>&1";
    return test_support::runCommand(command);
}

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A button under the interface root (or `under`), in the middle of the screen, that counts
// its clicks.
engine::GameObject* addProbeButton(app::GameHost& host, bool interactable, int& clicks,
                                   const std::string& under = std::string(app::kScriptUiRoot)) {
    engine::GameObject* root = host.scene().find(under);
    if (!root) return nullptr;
    const nlohmann::json probe = {{"name", "probe"},
                                  {"components",
                                   {{{"type", "RectTransform"}, {"size", {300, 200}}},
                                    {{"type", "Image"}, {"sprite", "Img/UI/button"}},
                                    {{"type", "Button"}, {"interactable", interactable}}}}};
    engine::GameObject* button = host.scene().build(probe, root, "probe button");
    if (button) button->get<engine::Button>()->addClick([&clicks] { ++clicks; });
    return button;
}

// What the development log says while it lives.
class LogCapture {
  public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_, true)) {
        engine::addLogSink(sink_);
    }
    ~LogCapture() { engine::removeLogSink(sink_); }
    std::string text() const { return stream_.str(); }

  private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

}  // namespace

// Each way a hand-written script goes wrong is refused with its file, line and reason, so
// a bug report's steps never half-run.
TEST(InputScript, RefusesEachMalformedLineWithItsLineAndReason) {
    struct Case {
        const char* text;
        const char* where;
        const char* reason;
    };
    const Case cases[] = {
        {"1 back\nsoon back\n", "run.txt:2: ", "is not a time"},
        {"1.5s back\n", "run.txt:1: ", "is not a time"},
        {"-1 back\n", "run.txt:1: ", "before the start"},
        {"3 back\n2 quit\n", "run.txt:2: ", "earlier than the line before"},
        {"# waits\n\n4\n", "run.txt:3: ", "without an action"},
        {"1 jump\n", "run.txt:1: ", "unknown action \"jump\""},
        {"1 Back\n", "run.txt:1: ", "unknown action \"Back\""},
        {"1 click\n", "run.txt:1: ", "click PATH"},
        {"1 back now\n", "run.txt:1: ", "takes 0 argument(s)"},
        {"1 tap 10\n", "run.txt:1: ", "tap X Y"},
        {"1 tap 10 ten\n", "run.txt:1: ", "\"ten\" is not a number"},
        {"1 drag 0 0 10 10\n", "run.txt:1: ", "drag X1 Y1 X2 Y2 SECONDS"},
        {"1 drag 0 0 10 10 -2\n", "run.txt:1: ", "less than no time"},
        {"1 drag 0 0 10 nan 1\n", "run.txt:1: ", "is not a number"},
        {"1 key space down\n", "run.txt:1: ", "unknown key \"space\""},
        {"1 key left pressed\n", "run.txt:1: ", "\"down\" or \"up\""},
        {"1 screenshot\n", "run.txt:1: ", "screenshot FILE"},
        {"1 quit\n2 quit now\n", "run.txt:2: ", "takes 0 argument(s)"},
        {"1 debug\n", "run.txt:1: ", "takes one of: level, coin, breed"},
        {"1 debug fly\n", "run.txt:1: ", "takes one of: level"},
        {"1 debug unlock\n", "run.txt:1: ", "takes a key: debug unlock KEY"},
        {"1 debug breed now\n", "run.txt:1: ", "\"debug breed\" takes no key"},
        // Times no run reaches would leave a headless run waiting for ever.
        {"1e12 quit\n", "run.txt:1: ", "past the longest run, 604800 seconds"},
        {"1 back\n1e300 back\n", "run.txt:2: ", "past the longest run"},
        {"604801 back\n", "run.txt:1: ", "past the longest run"},
        {"1 drag 0 0 10 10 1e9\n", "run.txt:1: ", "the drag ends past the longest run"},
        {"604000 drag 0 0 10 10 801\n", "run.txt:1: ", "the drag ends past the longest run"},
        // An empty name between slashes would click a parent, or the interface root itself.
        {"1 click //\n", "run.txt:1: ", "\"//\" is not a path of object names"},
        {"1 click /floating_panel\n", "run.txt:1: ", "is not a path of object names"},
        {"1 click floating_panel/\n", "run.txt:1: ", "is not a path of object names"},
        {"1 click a//b\n", "run.txt:1: ", "is not a path of object names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        EXPECT_FALSE(app::parseInputScript(c.text, "run.txt", problem));
        EXPECT_EQ(problem.rfind(c.where, 0), 0u) << problem;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
    EXPECT_EQ(parse("604800 quit\n").endTime(), app::kLongestRunSeconds) << "the last second is in";
    std::string problem;
    EXPECT_FALSE(app::readInputScript("/nonexistent/run.txt", problem));
    EXPECT_NE(problem.find("/nonexistent/run.txt: cannot read"), std::string::npos) << problem;
}

TEST(InputScript, ReadsEachActionWithItsArguments) {
    const auto script = parse(
        "# a comment, then every action\r\n"
        "0 click joystick/base\n"
        "0.5 tap 12 34.5\n"
        "  1   drag 1 2 3 4 0.25  \n"
        "2 key a down\n"
        "2 key a up\n"
        "3 back\n3 background\n3 foreground\n"
        "4 screenshot /tmp/shot.png\n"
        "5 quit\n");
    ASSERT_EQ(script.actions.size(), 10u);
    const ScriptAction& click = script.actions[0];
    EXPECT_EQ(click.kind, ScriptAction::Kind::Click);
    EXPECT_EQ(click.path, "joystick/base");
    EXPECT_EQ(click.line, 2);
    EXPECT_EQ(script.actions[1].from, (Vec2{12, 34.5f}));
    const ScriptAction& drag = script.actions[2];
    EXPECT_EQ(drag.at, 1.0);
    EXPECT_EQ(drag.from, (Vec2{1, 2}));
    EXPECT_EQ(drag.to, (Vec2{3, 4}));
    EXPECT_EQ(drag.seconds, 0.25);
    EXPECT_TRUE(script.actions[3].down);
    EXPECT_FALSE(script.actions[4].down);
    EXPECT_EQ(script.actions[4].key, "a");
    EXPECT_EQ(script.actions[8].path, "/tmp/shot.png");
    EXPECT_EQ(script.actions[9].kind, ScriptAction::Kind::Quit);
    EXPECT_EQ(script.endTime(), 5.0);
    EXPECT_EQ(parse("1 drag 0 0 1 1 9\n2 back\n").endTime(), 10.0) << "the drag ends last";
}

TEST(InputScript, ADebugLineNamesItsActionAndTheKeyItTakes) {
    const auto script = parse("1 debug breed\n2 debug unlock crab\n");
    ASSERT_EQ(script.actions.size(), 2u);
    EXPECT_EQ(script.actions[0].kind, ScriptAction::Kind::Debug);
    EXPECT_EQ(script.actions[0].debug, "breed");
    EXPECT_EQ(script.actions[0].debugKey, "");
    EXPECT_EQ(script.actions[1].debug, "unlock");
    EXPECT_EQ(script.actions[1].debugKey, "crab");
    EXPECT_EQ(script.actions[1].line, 2);
}

// Click paths start at the interface root and must name an object of the built scene,
// shown or not; whether it can be clicked is only known when the click comes.
TEST(InputScript, AClickPathMustNameAnObjectOfTheScene) {
    test_support::ScopedTempDir saves("squid-script-paths");
    app::GameHost host(gameOptions(saves.path()));
    ASSERT_TRUE(host.start()) << host.error();
    host.settle();  // as the program does before it checks a script
    EXPECT_EQ(host.scene().clock().realTime, 0.0) << "no time passed";
    struct Case {
        const char* line;
        bool known;
    };
    const Case cases[] = {
        {"1 click joystick", true},
        // Rows of the lists are made at start-up and named by their fish or pet.
        {"1 click layer_panel/fish_book/scroll/Viewport/Content/sardine/unlock", true},
        {"1 click layer_panel/pet/scroll/Viewport/Content/cat/btn", true},
        {"1 click layer_panel/fish_book/scroll/Viewport/Content/kraken/unlock", false},
        {"1 click joystick/base/knob", true},  // hidden until the sea is touched
        {"1 click joystick/lever", false},
        {"1 click layeredUI/joystick", false},  // a path from the scene roots
        {"1 click", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string problem;
        auto script = app::parseInputScript(std::string("0 back\n") + c.line, "run.txt", problem);
        if (!script) {
            EXPECT_FALSE(c.known) << problem;
            continue;
        }
        EXPECT_EQ(app::checkInputScript(*script, host.scene(), problem), c.known);
        if (!c.known) {
            EXPECT_EQ(problem.rfind("run.txt:2: no object", 0), 0u) << problem;
        }
    }
}

// A drag on the sea swims the squid while it lasts, a screenshot is taken when its time
// comes, and a quit ends the run there, before the later lines.
TEST(InputScript, ActionsHappenAtTheirTimesOnTheHostsClock) {
    test_support::ScopedTempDir saves("squid-script-run");
    app::GameHost host(gameOptions(saves.path()));
    ASSERT_TRUE(host.start()) << host.error();
    host.settle();
    test_support::skipWelcome(*host.gameManager());
    const fs::path shot = saves.path() / "shot.png";
    const fs::path late = saves.path() / "late.png";
    host.playScript(
        parse("1 key up down\n"
              "1 key a down\n"
              "2 key a up\n"
              "2 key up up\n"
              "4 drag 270 700 370 700 1.5\n"
              "6 screenshot " +
              shot.string() +
              "\n"
              "7 quit\n"
              "9 screenshot " +
              late.string() + "\n"));
    auto runUntil = [&](double seconds) {
        while (!host.quitRequested() && host.clock() < seconds - 1e-3) host.frames(1);
    };
    runUntil(1.5);
    EXPECT_EQ(host.scene().input().keyboardAxes, (Vec2{-1, 1})) << "both keys held";
    runUntil(2.1);
    EXPECT_EQ(host.scene().input().keyboardAxes, Vec2{}) << "both let go";
    runUntil(3.9);
    core::GameManager* gm = core::GameManager::getGm();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->getSquidInGame(), nullptr);
    auto squidX = [&] { return gm->getSquidInGame()->gameObject().position().x; };
    const float speed = gm->getSquidInGame()->getSpeed();
    const float before = squidX();
    runUntil(4.0);
    EXPECT_NEAR(squidX(), before, 0.05f * speed) << "nothing touched the sea yet";
    EXPECT_FALSE(host.scene().input().pointerHeld);
    runUntil(5.5);
    EXPECT_TRUE(host.scene().input().pointerHeld) << "the drag is still held";
    EXPECT_GT(squidX() - before, 0.5f * speed) << "the drag swims the squid right";
    runUntil(5.9);
    EXPECT_FALSE(host.scene().input().pointerHeld) << "let go at the end of the drag";
    EXPECT_FALSE(fs::exists(shot)) << "too early for the screenshot";
    runUntil(6.1);
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_FALSE(host.quitRequested());
    runUntil(20.0);
    EXPECT_TRUE(host.quitRequested());
    EXPECT_NEAR(host.clock(), 7.0, app::GameHost::kFrameSeconds / 2) << "no frame after the quit";
    EXPECT_FALSE(fs::exists(late)) << "the run ended at the quit";
    EXPECT_TRUE(fs::exists(saves.path() / "encSaveData.es3")) << "a script's quit saves";
}

// A script's background is a minimise, as a player's would be: the game saves and stands
// still (no game time, the squid where it was) until the script brings it back.
TEST(InputScript, ABackgroundLineSendsTheGameAwayUntilItsForegroundLine) {
    test_support::ScopedTempDir saves("squid-script-background");
    app::GameHost host(gameOptions(saves.path()));
    ASSERT_TRUE(host.start()) << host.error();
    host.settle();
    test_support::skipWelcome(*host.gameManager());
    host.playScript(parse("5 background\n8 foreground\n"));
    auto runUntil = [&](double seconds) {
        while (host.clock() < seconds - 1e-3) host.frames(1);
    };
    runUntil(5.5);
    ASSERT_TRUE(host.inBackground());
    EXPECT_TRUE(fs::exists(saves.path() / "encSaveData.es3")) << "it saved on the way";
    const double away = host.scene().clock().time;
    runUntil(7.9);
    EXPECT_TRUE(host.inBackground());
    EXPECT_EQ(host.scene().clock().time, away) << "no game time passes in the background";
    runUntil(9.0);
    EXPECT_FALSE(host.inBackground());
    EXPECT_GT(host.scene().clock().time, away + 0.5) << "and the game goes on when it is back";
}

// A click is a tap at the middle of its control, and does only what that tap would do
// then: nothing when the control is hidden, switched off, not popped in yet, or lies under
// the start-up cover or a dialog, and the log says why. `press` pushes the control itself,
// as tests of a control alone need.
TEST(InputScript, AClickDoesWhatATapOnItsControlsMiddleWouldDo) {
    struct Case {
        const char* name;
        const char* line;  // at 4 s, past the start-up cover unless the case puts it back
        std::function<void(engine::GameObject& probe, app::GameHost& host)> setUp;
        int clicks;
        const char* logged;
    };
    const auto nothing = [](engine::GameObject&, app::GameHost&) {};
    const auto cover = [](engine::GameObject&, app::GameHost& host) {
        host.scene().find(core::GameManager::getGm()->loadingObjPath)->setActive(true);
    };
    const Case cases[] = {
        {"shown and free", "click floating_panel/probe", nothing, 1,
         "click layeredUI/floating_panel/probe (a tap at"},
        {"hidden", "click floating_panel/probe",
         [](engine::GameObject& p, app::GameHost&) { p.setActive(false); }, 0,
         "not shown, nothing happens"},
        {"switched off", "click floating_panel/probe",
         [](engine::GameObject& p, app::GameHost&) {
             p.get<engine::Button>()->setInteractable(false);
         },
         0, "not interactable, nothing happens"},
        {"not popped in", "click floating_panel/probe",
         [](engine::GameObject& p, app::GameHost&) {
             p.setLocalScale({0.0f, 0.0f});
         },
         0, "zero-sized on the screen, nothing happens"},
        {"under the start-up cover", "click floating_panel/probe", cover, 0,
         "covered by layeredUI/cut_scene/loading"},
        {"under a dialog", "click floating_panel/probe",
         [](engine::GameObject&, app::GameHost&) { ui::UIManager::getUm()->toggleQuit(true); }, 0,
         "covered by layeredUI/"},
        {"pressed under the cover", "press floating_panel/probe", cover, 1,
         "press layeredUI/floating_panel/probe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ScopedTempDir saves("squid-script-click");
        app::GameHost host(gameOptions(saves.path()));
        ASSERT_TRUE(host.start()) << host.error();
        host.settle();
        test_support::skipWelcome(*host.gameManager());
        int clicks = 0;
        // With the heads-up display, under the layers, dialogs and cut scenes.
        engine::GameObject* button =
            addProbeButton(host, true, clicks, std::string(app::kScriptUiRoot) + "/floating_panel");
        ASSERT_NE(button, nullptr);
        host.playScript(parse(std::string("4 ") + c.line + "\n"));
        while (host.clock() < 3.9) host.frames(1);
        c.setUp(*button, host);
        const LogCapture log;
        while (!host.scriptDone()) host.frames(1);
        host.frames(2);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
    }
}

// One pointer: a click that comes due while a drag is held waits until it has let go,
// rather than cutting the drag short.
TEST(InputScript, APointerActionWaitsForTheGestureBeforeIt) {
    test_support::ScopedTempDir saves("squid-script-queue");
    app::GameHost host(gameOptions(saves.path()));
    ASSERT_TRUE(host.start()) << host.error();
    int clicks = 0;
    ASSERT_NE(addProbeButton(host, true, clicks), nullptr);
    host.playScript(parse("4 drag 100 800 200 800 1\n4.5 click probe\n"));
    while (host.clock() < 4.9) host.frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(host.scene().input().pointerPosition.y, 800.0f) << "the drag goes on";
    while (!host.scriptDone()) host.frames(1);
    host.frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(host.clock(), 5.0);
}

// From outside: a bad script stops the run before any time passes, with exit code 2; a quit
// ends even a long run at once; --screen sets the headless screen's size.
TEST(InputScript, TheCommandLineRefusesBadScriptsAndScreensAndEndsAtAQuit) {
    test_support::ScopedTempDir dir("squid-script-cli");
    const fs::path bad = dir.path() / "bad.txt";
    write(bad, "1 back\n2 click joystick/lever\n");
    ProgramRun run = squid("--script '" + bad.string() + "'");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(bad.string() + ":2: no object \"joystick/lever\""), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("bad.txt:1: back"), std::string::npos) << "no action ran:\n"
                                                                     << run.output;
    EXPECT_EQ(run.output.find("quit game"), std::string::npos) << "no play to save:\n"
                                                               << run.output;

    write(bad, "1 back\n2 wave\n");
    run = squid("--script '" + bad.string() + "'");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find(bad.string() + ":2: unknown action"), std::string::npos)
        << run.output;

    const fs::path quit = dir.path() / "quit.txt";
    write(quit, "2 back\n3 quit\n");
    const fs::path saveDir = dir.path() / "saves";
    run = squid("--seconds 3000 --save-dir '" + saveDir.string() + "' --script '" + quit.string() +
                "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("quit.txt:2: quit"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(saveDir / "encSaveData.es3"));

    for (const char* wrong : {"540", "540x", "0x960", "x960", "540x960x2", "-540x960"}) {
        run = squid(std::string("--frames 1 --screen ") + wrong);
        EXPECT_EQ(run.exitCode, 2) << wrong << "\n" << run.output;
    }

    const fs::path shot = dir.path() / "tall.png";
    run = squid("--frames 2 --screen 360x780 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    SDL_Surface* image = IMG_Load(shot.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 360);
    EXPECT_EQ(image->h, 780);
    SDL_FreeSurface(image);
}

// Values no run can hold are refused before the game starts, each with exit code 2 and a
// message naming the flag: a run that would never end, a frame count past an int, a date
// the clock overflows on, a screen too large to draw.
TEST(InputScript, TheCommandLineRefusesValuesNoRunCanHold) {
    test_support::ScopedTempDir dir("squid-cli-range");
    const fs::path late = dir.path() / "late.txt";
    write(late, "1e12 quit\n");
    struct Case {
        std::string arguments;
        const char* said;
    };
    const Case cases[] = {
        {"--seconds 1e10", "--seconds"},
        {"--seconds 40000000", "--seconds"},
        {"--seconds 604801", "--seconds"},
        {"--seconds nan", "--seconds"},
        {"--seconds inf", "--seconds"},
        {"--seconds -1", "--seconds"},
        {"--frames 2000000000", "--frames"},
        {"--frames 1 --now '9999-12-31 23:59'", "--now"},
        {"--frames 1 --now '1600-01-01 00:00'", "--now"},
        {"--frames 1 --screen 30000x30000 --screenshot '" + (dir.path() / "big.png").string() + "'",
         "--screen"},
        {"--frames 1 --screen 540x8193", "--screen"},
        {"--script '" + late.string() + "'", "past the longest run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = squid(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    }
}

// A window run plays the script on the real clock, and a scripted click lands where it was
// aimed even though the window's mouse is elsewhere.
TEST(InputScript, AWindowRunPlaysTheScriptAndEndsAtItsQuit) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window without a display; its mouse at 0, 0
    test_support::ScopedTempDir saves("squid-script-window");
    auto options = gameOptions(saves.path());
    options.headless = false;
    app::GameHost host(options);
    ASSERT_TRUE(host.start()) << host.error();
    int clicks = 0;
    ASSERT_NE(addProbeButton(host, true, clicks), nullptr);
    host.scene().find(core::GameManager::getGm()->loadingObjPath)->setActive(false);
    host.playScript(parse("0.2 click probe\n0.5 quit\n"));
    EXPECT_EQ(host.platform().run(), 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(host.clock(), 0.5 - 1e-3);
    EXPECT_TRUE(fs::exists(saves.path() / "encSaveData.es3")) << "the quit saved";
}
