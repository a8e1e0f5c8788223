/*
 * Turns script text into a list of actions in time order, and rejects the whole script at the
 * first bad line. Reading a file only loads its bytes and hands them to the parser, which splits a
 * line into words, checks the time, finds the action in a table and then checks the arguments by
 * kind. Click and press paths are tested for their form while parsing and against real objects in
 * a separate step, which needs the built scene.
 */
#include "app/input_script.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/debug_actions.hpp"
#include "engine/number_text.hpp"
#include "engine/scene.hpp"

namespace app {

namespace {

using Kind = ScriptAction::Kind;

// One row of the action table. `arguments` counts the words after the action's name, so the time
// and the name are not included, and `usage` is quoted in error messages.
struct ActionForm {
    std::string_view name;
    Kind kind;
    std::size_t arguments;
    std::string_view usage;
};

constexpr ActionForm kForms[] = {
    {"click", Kind::Click, 1, "click PATH"},
    {"press", Kind::Press, 1, "press PATH"},
    {"back", Kind::Back, 0, "back"},
    {"tap", Kind::Tap, 2, "tap X Y"},
    {"drag", Kind::Drag, 5, "drag X1 Y1 X2 Y2 SECONDS"},
    {"key", Kind::Key, 2, "key NAME down|up"},
    {"background", Kind::Background, 0, "background"},
    {"foreground", Kind::Foreground, 0, "foreground"},
    {"screenshot", Kind::Screenshot, 1, "screenshot FILE"},
    {"quit", Kind::Quit, 0, "quit"},
    // One or two: checked against the action itself.
    {"debug", Kind::Debug, 1, "debug ACTION [KEY]"},
};

// The "unknown key" message in the parser spells out this list by hand, so change both together.
constexpr std::string_view kKeys[] = {"left", "right", "up", "down",   "w",
                                      "a",    "s",     "d",  "escape", "back"};

// A finite number and nothing else, never in a locale-dependent form.
std::optional<double> number(std::string_view word) {
    // Infinity and NaN are refused here because the range tests further down would not stop a NaN:
    // every ordered comparison with it is false.
    const std::optional<double> value = engine::parseNumber(word);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// Object names joined by single slashes: "a//b", "/a" or "a/" would quietly name a parent.
bool isObjectPath(std::string_view path) {
    return !path.empty() && path.front() != '/' && path.back() != '/' &&
           path.find("//") == std::string_view::npos;
}

// The cast drops the decimals that std::to_string gives a double: the message says 604800, not
// 604800.000000.
std::string longestRun() {
    return std::to_string(static_cast<long long>(kLongestRunSeconds));
}

// Splits at any run of whitespace. There is no quoting, so a path or file name with a space in it
// becomes two arguments. A blank line gives an empty list.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

// The last action need not be the last to finish: a drag at 2 that takes 5 seconds ends at 7,
// after a tap at 3. Without actions the result is 0.
double InputScript::endTime() const {
    double end = 0.0;
    for (const ScriptAction& a : actions)
        end = std::max(end, a.at + (a.kind == Kind::Drag ? a.seconds : 0.0));
    return end;
}

bool InputScript::takesScreenshots() const {
    return std::any_of(actions.begin(), actions.end(),
                       [](const ScriptAction& a) { return a.kind == Kind::Screenshot; });
}

std::optional<InputScript> parseInputScript(std::string_view text, const std::string& file,
                                            std::string& problem) {
    InputScript script;
    script.file = file;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNumber = 0;
    // Reads `lineNumber` at the time of the call, so the message names the line being parsed. The
    // nullopt it returns converts to the parser's own return type.
    auto fail = [&](const std::string& reason) {
        problem = file + ":" + std::to_string(lineNumber) + ": " + reason;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::vector<std::string> w = words(raw);
        // Skipped lines have already been counted, which keeps line numbers in messages true to
        // the file. A '#' further along a line starts no comment; it is an ordinary word.
        if (w.empty() || w[0][0] == '#') continue;
        ScriptAction action;
        action.line = lineNumber;
        const auto at = number(w[0]);
        if (!at) return fail("\"" + w[0] + "\" is not a time in seconds");
        if (*at < 0) return fail("the time " + w[0] + " is before the start");
        if (*at > kLongestRunSeconds)
            return fail("the time " + w[0] + " is past the longest run, " + longestRun() +
                        " seconds");
        // Equal times are allowed, and such actions keep the order of their lines.
        if (!script.actions.empty() && *at < script.actions.back().at)
            return fail("the time " + w[0] + " is earlier than the line before");
        action.at = *at;
        if (w.size() < 2) return fail("a time without an action");
        const auto form = std::find_if(std::begin(kForms), std::end(kForms),
                                       [&](const ActionForm& f) { return f.name == w[1]; });
        if (form == std::end(kForms)) return fail("unknown action \"" + w[1] + "\"");
        action.kind = form->kind;
        const std::vector<std::string> args(w.begin() + 2, w.end());
        // Debug actions are handled apart because their argument count depends on the action
        // named: two words when it takes a key, otherwise one. The branch stores the action itself
        // and skips the general count test, so the count in the table's debug row is not used.
        if (action.kind == Kind::Debug) {
            const DebugAction* debug = args.empty() ? nullptr : findDebugAction(args[0]);
            if (!debug) return fail("\"debug\" takes one of: " + debugActionNames());
            if (args.size() != (debug->takesKey ? 2u : 1u))
                return fail(
                    "\"debug " + args[0] + "\" takes " +
                    (debug->takesKey ? "a key: debug " + args[0] + " KEY" : std::string("no key")));
            action.debug = args[0];
            if (debug->takesKey) action.debugKey = args[1];
            script.actions.push_back(std::move(action));
            continue;
        }
        // Everything below indexes into `args` and `values` without a test, relying on this count.
        if (args.size() != form->arguments)
            return fail("\"" + w[1] + "\" takes " + std::to_string(form->arguments) +
                        " argument(s): " + std::string(form->usage));
        // Filled only for a tap, with 2 numbers, or a drag, with 5; for other kinds it stays
        // empty.
        std::vector<double> values;
        if (action.kind == Kind::Tap || action.kind == Kind::Drag) {
            for (const std::string& a : args) {
                const auto v = number(a);
                if (!v) return fail("\"" + a + "\" is not a number: " + std::string(form->usage));
                values.push_back(*v);
            }
        }
        switch (action.kind) {
            case Kind::Click:
            case Kind::Press:
                if (!isObjectPath(args[0]))
                    return fail("\"" + args[0] +
                                "\" is not a path of object names joined by \"/\"");
                action.path = args[0];
                break;
            case Kind::Screenshot:
                action.path = args[0];
                break;
            case Kind::Tap:
                action.from = {static_cast<float>(values[0]), static_cast<float>(values[1])};
                break;
            case Kind::Drag:
                action.from = {static_cast<float>(values[0]), static_cast<float>(values[1])};
                action.to = {static_cast<float>(values[2]), static_cast<float>(values[3])};
                action.seconds = values[4];
                // The fifth number is a duration. Zero is accepted, a negative one is not.
                if (action.seconds < 0) return fail("a drag cannot take less than no time");
                // The start alone was tested above, so the end needs its own test: a drag at
                // 604799 that takes 2 seconds would end at 604801 and is refused.
                if (action.at + action.seconds > kLongestRunSeconds)
                    return fail("the drag ends past the longest run, " + longestRun() + " seconds");
                break;
            case Kind::Key:
                if (std::find(std::begin(kKeys), std::end(kKeys), args[0]) == std::end(kKeys))
                    return fail("unknown key \"" + args[0] +
                                "\" (left, right, up, down, w, a, s, d, escape, back)");
                if (args[1] != "down" && args[1] != "up")
                    return fail("a key goes \"down\" or \"up\", not \"" + args[1] + "\"");
                action.key = args[0];
                action.down = args[1] == "down";
                break;
            // The kinds that land here take no arguments; their kind, time and line are all they
            // need.
            default:
                break;
        }
        script.actions.push_back(std::move(action));
    }
    return script;
}

std::optional<InputScript> readInputScript(const std::filesystem::path& file,
                                           std::string& problem) {
    // Binary mode leaves line endings as they are in the file; the parser copes with a trailing
    // '\r'.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = file.string() + ": cannot read the script";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseInputScript(text.str(), file.string(), problem);
}

bool checkInputScript(const InputScript& script, const engine::Scene& scene, std::string& problem) {
    for (const ScriptAction& a : script.actions) {
        if (a.kind != Kind::Click && a.kind != Kind::Press) continue;
        // Script paths leave out the root, so "layer_panel/box" is looked up as
        // "layeredUI/layer_panel/box". Other kinds name no scene object and were skipped above.
        if (!scene.find(std::string(kScriptUiRoot) + "/" + a.path)) {
            problem = script.file + ":" + std::to_string(a.line) + ": no object \"" + a.path +
                      "\" under " + std::string(kScriptUiRoot);
            return false;
        }
    }
    return true;
}

}  // namespace app
