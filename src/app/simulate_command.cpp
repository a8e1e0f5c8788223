/*
 * Runs the balance simulation from the command line, once in this process or over several seeds in
 * child processes. addSimulateCommand binds the options to a SimulateOptions, which
 * runSimulateCommand checks before it starts anything. A single run writes its files straight to
 * the output folder. Several runs each start this program again with one seed and a folder of
 * their own; when all have succeeded, runMany reads their CSV files back and writes medians and
 * ranges. The CSV headers and the exit codes are therefore a contract between parent and child.
 */
#include "app/simulate_command.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include <spdlog/fmt/fmt.h>

#include "app/new_game_files.hpp"
#include "app/sim_chart.hpp"
#include "app/sim_csv.hpp"

// Handed to posix_spawn so that a child gets this process's environment.
extern char** environ;

namespace app {

namespace fs = std::filesystem;

namespace {

// Written by writeRun and demanded word for word by readCsv in runMany. After the key, the columns
// follow the order of figuresOf.
constexpr const char* kFishHeader = "key,eaten,kg,coin_items,coins,dna_items,dna";
// runMany takes these columns by position, 0 for minute to 6 for live_fish, so a new order here
// must be carried into paceCsv and the medians there.
constexpr const char* kPaceHeader = "minute,level,tier,kg,coins,dna,live_fish";

// One fish's figures as the CSV holds them, in its column order.
using FishFigures = std::array<double, 6>;

// The position in this array is the only link between a figure and its column; the combined report
// and CSV count on the same order.
FishFigures figuresOf(const core::SimFish& f) {
    return {static_cast<double>(f.eat_count),  f.kg,
            static_cast<double>(f.coin_count), static_cast<double>(f.coin),
            static_cast<double>(f.gene_count), static_cast<double>(f.gene)};
}

std::string lines(const std::vector<std::string>& text) {
    std::string out;
    for (const std::string& line : text) out += line + "\n";
    return out;
}

// Serves a single run and the medians of many alike, so both files have the same columns.
std::string paceCsv(const std::vector<PaceSample>& pace) {
    std::string out = std::string(kPaceHeader) + "\n";
    for (const PaceSample& p : pace)
        out += fmt::format("{},{},{},{},{},{},{}\n", decimal(p.minute), p.level, p.tier,
                           decimal(p.kg), p.coins, p.dna, p.liveFish);
    return out;
}

// With gen1Fixed the title says generation 1, whatever `generation` holds.
std::string chartTitle(const SimulateOptions& o, const std::string& seeds) {
    const SimulationSettings& s = o.settings;
    if (s.newGame)
        return fmt::format("New game, a keen player{}, {} min, {}",
                           s.habits.boosts ? "" : " without boosts", decimal(s.minutes), seeds);
    return fmt::format(
        "Generation {} level {}{}, {} fish a level, {} min, {}", s.gen1Fixed ? 1 : s.generation,
        s.level, s.gen1Fixed ? " (generation 1 only)" : "", s.fishCount, decimal(s.minutes), seeds);
}

// Writes one run's files into `out`, which must exist. The first failure ends the chain, so files
// written before it stay behind.
bool writeRun(const fs::path& out, const SimulateOptions& o, const SimulationResult& r) {
    std::string fish = std::string(kFishHeader) + "\n";
    for (const core::SimFish& f : r.fish) {
        const FishFigures v = figuresOf(f);
        fish += fmt::format("{},{},{},{},{},{},{}\n", f.key, v[0], decimal(v[1]), v[2], v[3], v[4],
                            v[5]);
    }
    std::vector<std::string> report = r.report;
    // For a new game the returned table takes the place of the run's own report lines.
    if (o.settings.newGame) {
        const auto table = writeNewGameFiles(out, r, o.settings.minutes);
        if (!table) return false;
        report = *table;
    }
    return writeFile(out / "report.txt", lines(report)) && writeFile(out / "fish.csv", fish) &&
           writeFile(out / "pace.csv", paceCsv(r.pace)) &&
           writeFile(
               out / "pace.svg",
               paceChartSvg(r.pace, chartTitle(o, fmt::format("seed {}", o.settings.seed)))) &&
           writeFile(out / "squid.log", r.log);
}

// A bar on the terminal, redrawn in place; nothing when stderr is not a terminal.
class ProgressBar {
  public:
    // Both conditions are settled once, so callers can call show and done without asking whether
    // there is a bar.
    explicit ProgressBar(bool wanted) : shown_(wanted && ::isatty(STDERR_FILENO)) {}
    void show(double fraction, const std::string& what) {
        if (!shown_) return;
        constexpr int kWidth = 40;
        // The clamp keeps both string lengths from going negative: 0.5 fills 20 of 40, and a
        // fraction slightly above 1 still fills 40, not more.
        const int filled = std::clamp(static_cast<int>(fraction * kWidth), 0, kWidth);
        // The carriage return goes back to the start of the line, so the next call draws over this
        // one; done adds the newline at last.
        std::fprintf(stderr, "\r[%s%s] %3d%% %s", std::string(filled, '#').c_str(),
                     std::string(kWidth - filled, '.').c_str(), static_cast<int>(fraction * 100.0),
                     what.c_str());
        std::fflush(stderr);
    }
    void done() {
        if (shown_) std::fprintf(stderr, "\n");
    }

  private:
    bool shown_;
};

// A wall time of zero prints a rate of 0 and avoids the division.
void printSpeed(double gameSeconds, double wallSeconds, int runs) {
    std::printf("%s game seconds in %.2f s of wall time: %.0f game seconds per wall second%s\n",
                decimal(gameSeconds).c_str(), wallSeconds,
                wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0,
                runs > 1 ? fmt::format(" ({} runs together)", runs).c_str() : "");
}

// Plays in this process and returns the exit code: 0 when all files are written, 2 for settings
// the run refused, 1 for other failures.
int runOnce(const SimulateOptions& o) {
    ProgressBar bar(!o.noProgress);
    const double minutes = o.settings.minutes;
    // The callback gets the fraction done: 0.25 of a 60 minute run shows as 15.0 of 60 game
    // minutes.
    const SimulationResult r = runSimulation(o.settings, [&](double f) {
        bar.show(f, fmt::format("{:.1f} of {} game minutes", f * minutes, decimal(minutes)));
    });
    bar.done();
    if (!r.error.empty()) {
        std::fprintf(stderr, "squid simulate: %s\n", r.error.c_str());
        // What the game said on the way is the place to look.
        if (!r.log.empty() && writeFile(o.out / "squid.log", r.log))
            std::fprintf(stderr, "squid simulate: the game's log is in %s\n",
                         (o.out / "squid.log").string().c_str());
        // runMany reads this code from its children and tells the two kinds of failure apart by
        // it.
        return r.badSettings ? 2 : 1;
    }
    if (!writeRun(o.out, o, r)) return 1;
    std::printf("wrote report.txt, fish.csv, pace.csv%s and pace.svg to %s\n",
                o.settings.newGame ? ", events.csv, figures.csv" : "", o.out.string().c_str());
    printSpeed(r.gameSeconds, r.wallSeconds, 1);
    return 0;
}

// ---- Several seeds ----------------------------------------------------------------------

// "lv<digits> : <digits>", a line of the count table.
bool isCountLine(std::string_view line) {
    // Empty text is refused first, since all_of is true for an empty range and "lv : 6" would
    // otherwise pass.
    const auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::size_t colon = line.find(" : ");
    // The colon must be known to exist before its position is used. In "lv12 : 6" it is 4, so the
    // two parts are "12" and "6".
    return line.starts_with("lv") && colon != std::string_view::npos &&
           digits(line.substr(2, colon - 2)) && digits(line.substr(colon + 3));
}

// The count table that opens a run's report ("lv1 : 6" ...): the same in every run, since
// the settings alone decide it.
std::vector<std::string> countTableOf(const fs::path& report) {
    std::ifstream in(report);
    std::vector<std::string> table;
    // Reading stops at the first line of another form, so only a table at the very top is taken. A
    // report that cannot be opened, or one without the table, gives an empty list.
    for (std::string line; std::getline(in, line) && isCountLine(line);) table.push_back(line);
    return table;
}

// Starts `argv` as a process of its own; its pid, or -1.
pid_t spawn(const std::vector<std::string>& args) {
    // These pointers borrow the text of `args`, which must stay unchanged until the call returns.
    // The null pointer marks the end of the list.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // argv[0] is used as a path and not looked up in PATH. With no file actions given, the child
    // shares this process's stdout and stderr.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Rebuilds the command line for one seed. A setting that is not turned into an argument here never
// reaches the children, so a new option has to be added here too. --runs is left out, and the
// child takes its default.
std::vector<std::string> childArgs(const SimulateOptions& o, const std::string& self,
                                   std::uint64_t seed, const fs::path& out) {
    const SimulationSettings& s = o.settings;
    // The two modes need separate lists: --new-game excludes --generation, --level, --fish-count
    // and --gen1-fixed, while --day-minutes and --no-boost need it, so a mixed list would fail to
    // parse.
    if (s.newGame) {
        std::vector<std::string> args = {self,
                                         "simulate",
                                         "--new-game",
                                         "--minutes",
                                         decimal(s.minutes),
                                         "--day-minutes",
                                         decimal(s.dayMinutes),
                                         "--seed",
                                         std::to_string(seed),
                                         "--data-dir",
                                         s.dataDir.string(),
                                         "--out",
                                         out.string(),
                                         "--no-progress"};
        if (!s.habits.boosts) args.emplace_back("--no-boost");
        return args;
    }
    std::vector<std::string> args = {self,           "simulate",
                                     "--generation", std::to_string(s.generation),
                                     "--level",      std::to_string(s.level),
                                     "--minutes",    decimal(s.minutes),
                                     "--fish-count", std::to_string(s.fishCount),
                                     "--seed",       std::to_string(seed),
                                     "--data-dir",   s.dataDir.string(),
                                     "--out",        out.string(),
                                     "--no-progress"};
    if (s.gen1Fixed) args.emplace_back("--gen1-fixed");
    return args;
}

// Runs each seed as a process, at most one per core at a time, then combines what they left on
// disk. Nothing comes back from a child but its exit code and its files.
int runMany(const SimulateOptions& o, const std::string& self) {
    // hardware_concurrency may return 0 when the count is unknown; at least one run must be
    // allowed or none would start.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int parallel = std::min(o.runs, cores);
    std::vector<std::uint64_t> seeds;
    // Consecutive seeds: --seed 7 with --runs 3 plays 7, 8 and 9.
    for (int i = 0; i < o.runs; ++i)
        seeds.push_back(o.settings.seed + static_cast<std::uint64_t>(i));
    const auto runDir = [&](std::uint64_t seed) { return o.out / fmt::format("seed-{}", seed); };

    ProgressBar bar(!o.noProgress);
    const auto start = std::chrono::steady_clock::now();
    std::map<pid_t, std::uint64_t> running;
    std::size_t next = 0;
    int finished = 0;
    int worst = 0;
    bar.show(0.0, fmt::format("0 of {} runs, {} at a time", o.runs, parallel));
    // Each round fills the free places, then waits for one child to end, which frees the next
    // place.
    while (next < seeds.size() || !running.empty()) {
        while (next < seeds.size() && static_cast<int>(running.size()) < parallel) {
            const std::uint64_t seed = seeds[next++];
            std::error_code ec;
            // An error is not handled here, because the child makes and checks its --out folder
            // itself and exits with 2 if that fails.
            fs::create_directories(runDir(seed), ec);
            const pid_t pid = spawn(childArgs(o, self, seed, runDir(seed)));
            if (pid < 0) {
                std::fprintf(stderr, "squid simulate: cannot start the run of seed %llu\n",
                             static_cast<unsigned long long>(seed));
                worst = std::max(worst, 1);
                // A run that did not start takes no place, so the loop goes on to the next seed;
                // the failure is kept in `worst`.
                continue;
            }
            running.emplace(pid, seed);
        }
        // When the last starts all failed there is no child left to wait for.
        if (running.empty()) break;
        int status = 0;
        // Waits for whichever child ends first, so a slow seed does not hold up the others.
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) break;
        const auto it = running.find(pid);
        if (it == running.end()) continue;
        // A child ended by a signal has no exit code and counts as an ordinary failure.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
        // Bad settings fail every run alike; any other failure is the worse news.
        if (code != 0) worst = code == 2 && worst != 1 ? 2 : 1;
        running.erase(it);
        ++finished;
        bar.show(static_cast<double>(finished) / o.runs,
                 fmt::format("{} of {} runs, {} at a time", finished, o.runs, parallel));
    }
    bar.done();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // One failed run stops the combining, since a median over fewer seeds than asked for would
    // mislead. The folders of the finished runs stay.
    if (worst != 0) return worst;

    // Each fish's figures over the runs; a run that never met a fish counts it as 0.
    std::vector<std::string> keys;
    // Each fish's list has one entry per run, in the order of `seeds`. The map sorts by key, so
    // `keys` holds the order in which the fish were first met for the output.
    std::map<std::string, std::vector<FishFigures>> perFish;
    std::vector<std::vector<std::vector<std::string>>> paces;
    std::vector<FishFigures> totals;
    for (const std::uint64_t seed : seeds) {
        const auto fish = readCsv(runDir(seed) / "fish.csv", kFishHeader, 7);
        const auto pace = readCsv(runDir(seed) / "pace.csv", kPaceHeader, 7);
        if (!fish || !pace) {
            std::fprintf(stderr, "squid simulate: the run of seed %llu left no readable files\n",
                         static_cast<unsigned long long>(seed));
            return 1;
        }
        FishFigures total{};
        for (const auto& row : *fish) {
            if (!perFish.contains(row[0])) keys.push_back(row[0]);
            auto& runsOfFish = perFish[row[0]];
            // `paces` holds the runs already read, so its size is this run's index. A fish first
            // met in the third run gets two zero entries here, and its figures then land at index
            // 2.
            runsOfFish.resize(paces.size());  // the runs before that never met it
            FishFigures v{};
            // Cell 0 is the key, so figure c is in cell c + 1.
            for (std::size_t c = 0; c < v.size(); ++c) v[c] = std::stod(row[c + 1]);
            for (std::size_t c = 0; c < v.size(); ++c) total[c] += v[c];
            runsOfFish.push_back(v);
        }
        totals.push_back(total);
        // Comes after the fish rows, because its size must still be this run's index while they
        // are read.
        paces.push_back(*pace);
    }
    // Fills in zeros for the runs after a fish was last met: one seen only in the first of three
    // runs ends as its figures, 0, 0.
    for (auto& [key, runsOfFish] : perFish) runsOfFish.resize(paces.size());

    // Takes one column over all the runs; it needs the zero entries, or the median would cover
    // only the runs that met the fish.
    const auto spreadAt = [](const std::vector<FishFigures>& runsOf, std::size_t column) {
        std::vector<double> values;
        for (const FishFigures& v : runsOf) values.push_back(v[column]);
        return spreadOf(values);
    };
    const auto text = [](const Spread& s) {
        return fmt::format("{} ({}..{})", decimal(s.median), decimal(s.low), decimal(s.high));
    };
    // The first run's report can speak for all of them here, as the settings are shared.
    std::vector<std::string> report = countTableOf(runDir(seeds.front()) / "report.txt");
    report.push_back(
        fmt::format("{} runs, seeds {} to {}: each figure is the median (lowest..highest)", o.runs,
                    seeds.front(), seeds.back()));
    if (o.settings.newGame) {
        std::vector<fs::path> dirs;
        for (const std::uint64_t seed : seeds) dirs.push_back(runDir(seed));
        const auto pace = combineNewGameRuns(o.out, dirs);
        if (!pace) {
            std::fprintf(stderr, "squid simulate: a run left no readable events or figures\n");
            return 1;
        }
        report.insert(report.end(), pace->table.begin(), pace->table.end());
        // An empty line sets the pace table apart from the fish lines.
        report.emplace_back();
    }
    // The medians keep the column names of a single run, and the ranges follow as further columns.
    std::string fishCsv = std::string(kFishHeader) +
                          ",eaten_min,eaten_max,kg_min,kg_max,coin_items_min,coin_items_max,"
                          "coins_min,coins_max,dna_items_min,dna_items_max,dna_min,dna_max\n";
    for (const std::string& key : keys) {
        std::array<Spread, 6> s;
        for (std::size_t c = 0; c < s.size(); ++c) s[c] = spreadAt(perFish[key], c);
        report.push_back(fmt::format(
            "{}: count:{} / kg:{} / coin_count:{} / coin:{} / gene_count:{} / gene:{}", key,
            text(s[0]), text(s[1]), text(s[2]), text(s[3]), text(s[4]), text(s[5])));
        std::string row = key;
        // All six medians come first and then the low and high pairs, as in the header above; one
        // joined loop would put the values under the wrong names.
        for (const Spread& c : s) row += "," + decimal(c.median);
        for (const Spread& c : s) row += "," + decimal(c.low) + "," + decimal(c.high);
        fishCsv += row + "\n";
    }
    std::array<Spread, 6> t;
    // The spread is taken over each run's total, not summed from the medians of the fish. With one
    // fish eaten 0, 0, 9 times and another 0, 9, 0, both medians are 0, but the totals 0, 9, 9
    // give 9.
    for (std::size_t c = 0; c < t.size(); ++c) t[c] = spreadAt(totals, c);
    report.push_back(std::string(66, '-'));
    report.push_back(fmt::format(
        "totalCount:{} / totalKg:{} / totalCoinCount:{} / totalCoin:{} / totalGeneCount:{} / "
        "totalGene:{}",
        text(t[0]), text(t[1]), text(t[2]), text(t[3]), text(t[4]), text(t[5])));

    // The pace minute by minute: the median of the runs at each row.
    std::vector<PaceSample> pace;
    // The first run sets the number of rows. Rows beyond that in a longer run are dropped, and a
    // shorter run is left out of the rows it lacks.
    const std::size_t rows = paces.front().size();
    for (std::size_t r = 0; r < rows; ++r) {
        std::array<std::vector<double>, 7> columns;
        for (const auto& run : paces)
            if (r < run.size())
                for (std::size_t c = 0; c < columns.size(); ++c)
                    columns[c].push_back(std::stod(run[r][c]));
        // Each column has its own median, so one row can join values from different runs.
        const auto median = [&](std::size_t c) { return spreadOf(columns[c]).median; };
        PaceSample p;
        p.minute = median(0);
        // An even number of runs can give a half: levels 3 and 4 make 3.5, which lround takes up
        // to 4.
        p.level = static_cast<int>(std::lround(median(1)));
        p.tier = static_cast<int>(std::lround(median(2)));
        p.kg = median(3);
        p.coins = std::llround(median(4));
        p.dna = std::llround(median(5));
        p.liveFish = static_cast<int>(std::lround(median(6)));
        pace.push_back(p);
    }
    const std::string seedsText =
        fmt::format("median of seeds {} to {}", seeds.front(), seeds.back());
    if (!writeFile(o.out / "report.txt", lines(report)) ||
        !writeFile(o.out / "fish.csv", fishCsv) || !writeFile(o.out / "pace.csv", paceCsv(pace)) ||
        !writeFile(o.out / "pace.svg", paceChartSvg(pace, chartTitle(o, seedsText))))
        return 1;
    std::printf("wrote report.txt, fish.csv, pace.csv%s and pace.svg to %s (each run in seed-N)\n",
                o.settings.newGame ? ", events.csv, figures.csv" : "", o.out.string().c_str());
    // The game time is worked out from the settings, not read from the children: 10 minutes in 4
    // runs count as 2400 seconds. The wall time ends before the combining.
    printSpeed(o.settings.minutes * 60.0 * o.runs, wall, o.runs);
    return 0;
}

}  // namespace

// The options write straight into `o` during parsing, so it must outlive the parse. The values it
// holds on entry are the defaults, and capture_default_str puts them in the help.
CLI::App* addSimulateCommand(CLI::App& cli, SimulateOptions& o) {
    CLI::App* sim = cli.add_subcommand(
        "simulate",
        "Balance simulation: the game plays itself headless from a chosen generation and "
        "level, as fast as the machine allows, on a save of its own, and writes a report, "
        "fish.csv, pace.csv and a chart pace.svg");
    SimulationSettings& s = o.settings;
    CLI::Option* newGame = sim->add_flag(
        "--new-game", s.newGame,
        "Play a new game from a fresh save instead, as a keen player (see the README), and "
        "write every reward moment to events.csv and the pace figures to figures.csv");
    CLI::Option* generation =
        sim->add_option("--generation", s.generation, "Generation the squid starts in (1 or more)");
    CLI::Option* level =
        sim->add_option("--level", s.level, "Level the squid starts at (1 or more)");
    sim->add_option("--minutes", s.minutes, "Minutes of game time to play")->required();
    CLI::Option* fishCount =
        sim->add_option("--fish-count", s.fishCount,
                        "How many fish of each kind per fish level the lineage met the sea keeps "
                        "(the multiplier of the count table)");
    CLI::Option* gen1Fixed =
        sim->add_flag("--gen1-fixed", s.gen1Fixed,
                      "Simulate a first generation only, which has met every level up to --level");
    // A new game starts from its own fresh save, so giving it a starting squid or sea is an error
    // and not quietly ignored.
    for (CLI::Option* chosen : {generation, level, fishCount, gen1Fixed}) chosen->excludes(newGame);
    sim->add_option("--day-minutes", s.dayMinutes,
                    "New game: minutes of play a day; then the player quits and comes back the "
                    "next day, when the calendar gives its gift")
        ->capture_default_str()
        ->needs(newGame);
    // The flag turns off a field that says the opposite, so a callback sets it to false.
    sim->add_flag(
           "--no-boost", [&s](std::int64_t) { s.habits.boosts = false; },
           "New game: the player never starts a boost")
        ->needs(newGame);
    // Without --new-game the squid to start from must be named.
    sim->parse_complete_callback([=] {
        if (newGame->count() > 0) return;
        // These cannot simply be marked required, because --new-game excludes them and no command
        // line could then satisfy both. --gen1-fixed stays optional.
        for (CLI::Option* needed : {generation, level, fishCount})
            if (needed->count() == 0) throw CLI::RequiredError(needed->get_name());
    });
    sim->add_option("--seed", s.seed, "Seed of the sea (with --runs, of the first run)")
        ->capture_default_str();
    sim->add_option("--data-dir", s.dataDir,
                    "Folder of the game data (default: as for the game itself)");
    sim->add_option("--out", o.out, "Folder for the files (made if missing)")
        ->capture_default_str();
    sim->add_option("--runs", o.runs,
                    "Runs with the seeds from --seed on, in parallel on the machine's cores; "
                    "the files then give each figure's median and range")
        ->capture_default_str();
    // An empty group hides the flag from the help; childArgs passes it so that parallel runs do
    // not draw over the parent's bar.
    sim->add_flag("--no-progress", o.noProgress, "No progress bar")->group("");
    return sim;
}

// Every check here returns 2 before a run starts. The output folder is made last, so a call with
// bad settings or no game data leaves no folder behind.
int runSimulateCommand(const SimulateOptions& o, const std::string& self) {
    if (const std::string problem = simulationSettingsProblem(o.settings); !problem.empty()) {
        std::fprintf(stderr, "squid simulate: %s\n", problem.c_str());
        return 2;
    }
    if (o.runs < 1 || o.runs > 1000) {
        std::fprintf(stderr, "squid simulate: --runs must be 1 to 1000\n");
        return 2;
    }
    std::error_code ec;
    // The error code overload returns false for a path that cannot be read, where the other would
    // throw.
    if (!fs::is_directory(o.settings.dataDir / "Json", ec)) {
        std::fprintf(stderr, "squid simulate: %s holds no game data (no Json folder)\n",
                     o.settings.dataDir.string().c_str());
        return 2;
    }
    fs::create_directories(o.out, ec);
    // create_directories also returns false when the folder already exists, so the outcome is
    // judged by whether the folder is there.
    if (!fs::is_directory(o.out, ec)) {
        std::fprintf(stderr, "squid simulate: cannot make the folder %s\n", o.out.string().c_str());
        return 2;
    }
    // `self` matters only for several runs, where it is the program each child starts.
    return o.runs == 1 ? runOnce(o) : runMany(o, self);
}

}  // namespace app
