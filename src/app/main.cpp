// The squid game: in a window, or headless for tests, benchmarks and balance runs.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// On Android SDL's activity calls SDL_main; this header makes main that function there.
#include <SDL_main.h>

#include "app/data_location.hpp"
#include "app/game_host.hpp"
#include "app/input_script.hpp"
#include "app/simulate_command.hpp"
#include "app/stop_signals.hpp"
#include "core/time_text.hpp"

namespace {

// The largest screen side: beyond it the renderer's surfaces no longer fit in memory
// (SDL fails inside a 30000x30000 screenshot).
constexpr float kLargestScreenSide = 8192.0f;

// One side of a screen size: one to five digits, not starting with 0.
std::optional<float> parseSide(std::string_view digits) {
    // The five-digit limit keeps the value at or below 99999, so the int below cannot overflow and
    // the float holds it exactly. Refusing a leading 0 also refuses "0" itself, so a parsed side
    // is at least 1.
    if (digits.empty() || digits.size() > 5 || digits.front() == '0') return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        // "1080" builds up as 1, 10, 108, 1080.
        value = value * 10 + (c - '0');
    }
    return static_cast<float>(value);
}

// "WxH" (or "WXH") in pixels, e.g. "1080x2400".
std::optional<engine::Vec2> parseScreenSize(std::string_view text) {
    const auto cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) return std::nullopt;
    const auto w = parseSide(text.substr(0, cross));
    const auto h = parseSide(text.substr(cross + 1));
    if (!w || !h || *w > kLargestScreenSide || *h > kLargestScreenSide) return std::nullopt;
    return engine::Vec2{*w, *h};
}

// "TOP,BOTTOM" in pixels, each 0 to 9999, e.g. "110,60".
std::optional<engine::Vec2> parseSafeInsets(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // parseSide refuses a leading 0, so a lone "0" has to be accepted before it is called; "00"
    // and "05" still fail.
    const auto side = [](std::string_view digits) -> std::optional<float> {
        if (digits == "0") return 0.0f;
        const auto v = parseSide(digits);
        // Five digits pass parseSide, so 10000 to 99999 are turned away here.
        if (!v || *v > 9999.0f) return std::nullopt;
        return v;
    };
    const auto top = side(text.substr(0, comma));
    const auto bottom = side(text.substr(comma + 1));
    if (!top || !bottom) return std::nullopt;
    return engine::Vec2{*top, *bottom};
}

// "YYYY-MM-DD HH:MM" on the local clock, a moment that exists within the years the game's
// clock holds.
std::optional<core::WallTime> parseLocalMinute(std::string_view text) {
    // A 0 in the pattern stands for a digit in the text; the other characters must match as they
    // are. Equal lengths let one index serve both strings.
    constexpr std::string_view kPattern = "0000-00-00 00:00";
    if (text.size() != kPattern.size()) return std::nullopt;
    // The first test wants digits exactly where the pattern has them, the second the same
    // separators: "2026-12-24T09:30" fails at the T, where the pattern has a space.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((kPattern[i] == '0') != (text[i] >= '0' && text[i] <= '9') ||
            (kPattern[i] != '0' && text[i] != kPattern[i]))
            return std::nullopt;
    // The loop looks at the form alone, so "2026-13-45 99:99" gets this far. Whether the moment
    // exists is left to parseStoredTime, which is given the seconds too.
    return core::parseStoredTime(std::string(text) + ":00");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Squid Sea: a squid in a side-on sea grabs fish with its tentacles."};
    app::HostOptions options;
    std::optional<float> seconds;
    std::optional<int> frameCount;
    std::string screenshot;
    std::string dataDir;
    std::string saveDir;
    cli.add_flag("--headless", options.headless, "Run without a window, as fast as possible");
    // Up to a week, so every run ends and its frames fit an int; NaN is no time at all.
    const std::string longest = std::to_string(static_cast<long long>(app::kLongestRunSeconds));
    cli.add_option("--seconds", seconds, "Headless: game seconds to run (60 frames a second)")
        ->check(CLI::Validator(
            [&](const std::string& text) -> std::string {
                double s = 0.0;
                const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
                if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(s) &&
                    s >= 0.0 && s <= app::kLongestRunSeconds)
                    return {};
                return "not a number of seconds from 0 to " + longest + " (a week)";
            },
            "0.." + longest, "run length"));
    cli.add_option("--frames", frameCount, "Headless: frames to run")
        ->check(CLI::Range(0, static_cast<int>(app::kLongestRunSeconds * 60.0)));
    cli.add_option("--screenshot", screenshot, "Headless: write the last frame to this PNG file");
    cli.add_option("--data-dir", dataDir,
                   "Folder of the game data (default: \"data\" beside the program, else "
                   "share/squid/data of the prefix it was installed to)");
    cli.add_option("--save-dir", saveDir,
                   "Folder of the save file, preferences and log (headless default: a new "
                   "temporary folder, removed at the end)");
    cli.add_option("--seed", options.seed,
                   "Seed of the random source (default: the clock in a window, 1 headless)");
    std::string scriptFile;
    cli.add_option("--script", scriptFile,
                   "Play a script of timed inputs (see the README); headless without --seconds "
                   "or --frames, the run ends after its last action");
    std::string screen;
    cli.add_option("--screen", screen,
                   "Size of the headless screen (or the window) in pixels, WxH (default 540x960)");
    std::string safeArea;
    cli.add_option("--safe-area", safeArea,
                   "Pixels a phone keeps at the top and bottom of the screen, TOP,BOTTOM (e.g. "
                   "110,60), to see how the interface fits it");
    std::string now;
    cli.add_option("--now", now,
                   "The local date and time the game sees, held still, \"YYYY-MM-DD HH:MM\" "
                   "(default: the system clock)");
    bool demo = false;
    cli.add_option("--scene", options.sceneName, "Scene to start (data/Scene/<name>.json)")
        ->capture_default_str();
    cli.add_flag("--demo", demo, "Start the engine demo scene instead of the game");
    app::SimulateOptions simulate;
    CLI::App* simulateCommand = app::addSimulateCommand(cli, simulate);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // A command line the program cannot read is a usage error.
        cli.exit(e);
        return 2;
    }
    // Without --data-dir, the data beside the program or in its install's share folder.
    const auto useDataFolder = [](std::filesystem::path& dir) {
        if (!dir.empty()) return true;
        std::string problem;
        const auto found = app::locateDataFolder(problem);
        if (!found) {
            std::fprintf(stderr, "squid: %s\n", problem.c_str());
            return false;
        }
        dir = *found;
        return true;
    };
    if (simulateCommand->parsed()) {
        if (!useDataFolder(simulate.settings.dataDir)) return 1;
        // Its parallel runs start this very program again.
        std::error_code ec;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        return app::runSimulateCommand(simulate, ec ? std::string(argv[0]) : self.string());
    }

    if (demo) options.sceneName = "demo";
    options.dataDir = dataDir;
    if (!useDataFolder(options.dataDir)) return 1;
    options.saveDir = saveDir;
    if (!options.headless && (seconds || frameCount || !screenshot.empty())) {
        std::fprintf(stderr, "--seconds, --frames and --screenshot need --headless\n");
        return 2;
    }

    if (!screen.empty()) {
        const auto size = parseScreenSize(screen);
        if (!size) {
            std::fprintf(stderr,
                         "--screen: \"%s\" is not a size WxH with sides from 1 to %d, e.g. "
                         "1080x2400\n",
                         screen.c_str(), static_cast<int>(kLargestScreenSide));
            return 2;
        }
        options.windowSize = *size;
        options.windowSizeGiven = true;
    }
    if (!safeArea.empty()) {
        const auto insets = parseSafeInsets(safeArea);
        if (!insets || insets->x + insets->y >= options.windowSize.y) {
            std::fprintf(stderr,
                         "--safe-area: \"%s\" is not TOP,BOTTOM in pixels that leave some screen, "
                         "e.g. 110,60\n",
                         safeArea.c_str());
            return 2;
        }
        options.safeTop = insets->x;
        options.safeBottom = insets->y;
    }
    if (!now.empty()) {
        const auto when = parseLocalMinute(now);
        if (!when) {
            std::fprintf(stderr,
                         "--now: \"%s\" is not a local date and time YYYY-MM-DD HH:MM from %d to "
                         "%d, e.g. \"2026-12-24 09:30\"\n",
                         now.c_str(), core::kFirstStoredYear, core::kLastStoredYear);
            return 2;
        }
        options.wallClock = *when;
    }
    std::optional<app::InputScript> script;
    if (!scriptFile.empty()) {
        std::string problem;
        script = app::readInputScript(scriptFile, problem);
        if (!script) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 2;
        }
    }

    // Headless, nothing reaches a screen unless a picture of it is asked for: the art is
    // then read for its sizes only, as the balance runs do, instead of rasterised.
    options.drawn =
        !options.headless || !screenshot.empty() || (script && script->takesScreenshots());

    // Before the window's start, so SDL keeps these handlers instead of its own.
    app::catchStopSignals();
    app::GameHost host(options);
    if (!host.start()) {
        std::fprintf(stderr, "squid: %s\n", host.error().c_str());
        return 1;
    }
    if (script) {
        // Checked against the scene as its start-up built it (the lists have their rows),
        // so a bad path stops the run before any time passes.
        host.settle();
        std::string problem;
        if (!app::checkInputScript(*script, host.scene(), problem)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 2;
        }
        host.playScript(std::move(*script));
    }
    if (!options.headless) return host.exitAfterQuit(host.platform().run());

    if (frameCount)
        host.frames(*frameCount);
    else if (seconds || !script)
        host.advance(seconds.value_or(1.0f));
    else
        while (!host.quitRequested() && !host.scriptDone()) host.frames(1);
    if (!host.error().empty()) {
        std::fprintf(stderr, "squid: %s\n", host.error().c_str());
        return 1;
    }
    host.quit();
    if (!screenshot.empty() && !host.saveScreenshot(screenshot)) {
        std::fprintf(stderr, "squid: cannot write the screenshot %s\n", screenshot.c_str());
        return 1;
    }
    return host.exitAfterQuit(0);
}
