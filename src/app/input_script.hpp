#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace engine {
class Scene;
}

namespace app {

// One line of an input script: what a player (or a bug report) does, and when, in seconds
// of the host's real clock from the start of the run.
struct ScriptAction {
    enum class Kind {
        Click,
        Press,
        Back,
        Tap,
        Drag,
        Key,
        Background,
        Foreground,
        Screenshot,
        Quit,
        Debug
    };
    Kind kind = Kind::Quit;
    double at = 0.0;
    int line = 0;
    std::string path;       // click, press: below layeredUI; screenshot: the PNG file
    engine::Vec2 from, to;  // tap: from; drag: from -> to
    double seconds = 0.0;   // drag: how long the pointer takes from `from` to `to`
    std::string key;        // key: its name (left, right, up, down, w, a, s, d, escape, back)
    bool down = false;      // key: pressed or released
    std::string debug;      // debug: the action (app/debug_actions.hpp)
    std::string debugKey;   // debug: the fish or pet key it takes, if any

    bool usesPointer() const {
        return kind == Kind::Click || kind == Kind::Press || kind == Kind::Tap ||
               kind == Kind::Drag;
    }
};

struct InputScript {
    std::string file;                   // as given, for messages
    std::vector<ScriptAction> actions;  // in the file's order, which is also time order

    // When the last action is done (a drag ends after its time).
    double endTime() const;
    // Some action writes a picture of the screen, so the frames must be drawn.
    bool takesScreenshots() const;
};

// The interface root that click paths start from.
inline constexpr std::string_view kScriptUiRoot = "layeredUI";

// The longest headless run, in game seconds: a week. Script times, drags and --seconds
// stay within it, so every run ends and its frame count fits an int.
inline constexpr double kLongestRunSeconds = 7.0 * 24.0 * 3600.0;

// Reads a script: one action a line, `<seconds> <action> [arguments]`; blank lines and
// lines starting with '#' are skipped. On a malformed line, an unknown action, a time
// earlier than the line before or past kLongestRunSeconds, or a click path with an empty
// name in it, returns nothing and `problem` is "FILE:LINE: reason".
std::optional<InputScript> parseInputScript(std::string_view text, const std::string& file,
                                            std::string& problem);
std::optional<InputScript> readInputScript(const std::filesystem::path& file, std::string& problem);

// Every click and press path names an object of the built scene; otherwise false and `problem`
// says which line. Whether the object is shown is left to the time of the click.
bool checkInputScript(const InputScript& script, const engine::Scene& scene, std::string& problem);

}  // namespace app
