/*
 * Runs the built squid program's simulate command through a shell and checks its exit code, its
 * console text and the files it leaves. Each test makes its own temporary folder, passes it to the
 * command helper as the root of a private home, and points --out at a sibling folder under the
 * same root. The output files are then read back whole, split into lines and compared by position
 * or pattern, so the expected counts include header rows. An ASSERT on the exit code or on a line
 * count comes before the indexing that relies on it.
 */
#include <gtest/gtest.h>

#include "support/program_run.hpp"
#include "support/regex.hpp"
#include "support/temp_dir.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using test_support::ProgramRun;

namespace {

// `squid simulate ...` with HOME, the XDG data folder and the temporary folder of its own
// under `root`, so a test sees whatever it writes outside --out.
ProgramRun simulate(const fs::path& root, const std::string& arguments) {
    // The folders exist before the program starts, so a later emptiness check finds a real folder
    // even when the run wrote nothing. Folders that are already there are no error, which lets one
    // test call this several times with the same root.
    for (const char* sub : {"home", "xdg", "tmp"}) fs::create_directories(root / sub);
    // Assignments placed before a command hold for that command alone, so the test process keeps
    // its own environment. The paths sit in single quotes and so must not contain one.
    const std::string env = "HOME='" + (root / "home").string() + "' XDG_DATA_HOME='" +
                            (root / "xdg").string() + "' TMPDIR='" + (root / "tmp").string() + "' ";
    // Standard error is merged into standard output, so error messages also land in the captured
    // text that the tests search.
    return test_support::runCommand(env + "'" + SQUID_BINARY_DIR + "/squid' simulate " + arguments +
                                    " --no-progress 2>&1");
}

std::string read(const fs::path& file) {
    // A file that cannot be opened reads as an empty string, so a missing output shows up in the
    // callers as a failed size or content check.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A final newline adds no extra line: "a\nb\n" gives two lines, and empty text gives none. The row
// counts below depend on this.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The folder test comes first because is_empty throws on a path that does not exist; a missing
// folder gives false instead.
bool emptyFolder(const fs::path& folder) {
    return fs::is_directory(folder) && fs::is_empty(folder);
}

// Well-formed markup: every element closed in order, one root. Enough to catch a chart
// that a browser would refuse; SDL's own SVG reader checks the drawing.
bool wellFormed(const std::string& svg, std::string& problem) {
    // Names of the elements still open, innermost last; a closing tag must match the last one.
    std::vector<std::string> open;
    int roots = 0;
    for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        const std::size_t end = svg.find('>', at);
        // The comma expression stores the reason and then yields false, so problem is written only
        // on failure.
        if (end == std::string::npos) return (problem = "a tag is not closed"), false;
        const std::string tag = svg.substr(at + 1, end - at - 1);
        // Declarations and comments neither open nor close an element.
        if (tag.starts_with("?") || tag.starts_with("!")) continue;
        if (tag.starts_with("/")) {
            // With svg and then g open, </svg> fails here because g is innermost. The empty check
            // must come first, since back() on an empty vector is undefined.
            if (open.empty() || open.back() != tag.substr(1))
                return (problem = "</" + tag.substr(1) + "> closes nothing open"), false;
            open.pop_back();
            continue;
        }
        // A tag met with nothing open starts a root, self-closing or not, so <a/><b/> counts two.
        if (open.empty()) ++roots;
        // The name ends at the first blank, so "g fill=..." is kept as "g" and can match "/g". A
        // self-closing tag has no partner to wait for and is not kept.
        if (!tag.ends_with("/")) open.push_back(tag.substr(0, tag.find_first_of(" \n\t")));
    }
    if (!open.empty()) return (problem = "<" + open.back() + "> is never closed"), false;
    // Text without any tag, such as that of a missing file, ends here with 0 roots.
    if (roots != 1) return (problem = std::to_string(roots) + " root elements"), false;
    return true;
}

}  // namespace

// A short run writes the report, the two tables with their columns and a chart, and leaves
// no trace outside --out: the player's save folder stays as it was.
TEST(SimulateCommand, ASmallRunWritesItsFilesAndTouchesNoSave) {
    test_support::ScopedTempDir dir("squid-simulate");
    const fs::path out = dir.path() / "out";
    const ProgramRun run = simulate(dir.path(),
                                    "--generation 2 --level 3 --minutes 2 "
                                    "--fish-count 3 --out '" +
                                        out.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("game seconds per wall second"), std::string::npos) << run.output;

    const std::vector<std::string> report = linesOf(read(out / "report.txt"));
    // Ten level counts, the dashed line and the totals make 12 lines even with no fish. The guard
    // also keeps the unsigned subtractions below from wrapping.
    ASSERT_GE(report.size(), 12u);
    EXPECT_EQ(report[0], "lv1 : 6");
    EXPECT_EQ(report[1], "lv2 : 3");
    EXPECT_EQ(report[9], "lv10 : 0");
    EXPECT_EQ(report[report.size() - 2], std::string(66, '-'));
    EXPECT_TRUE(
        std::regex_match(report.back(), std::regex("totalCount:[0-9]+ / totalKg:[0-9.]+ / "
                                                   "totalCoinCount:[0-9]+ / totalCoin:[0-9]+ / "
                                                   "totalGeneCount:[0-9]+ / totalGene:[0-9]+")))
        << report.back();

    const std::vector<std::string> fish = linesOf(read(out / "fish.csv"));
    ASSERT_FALSE(fish.empty());
    EXPECT_EQ(fish[0], "key,eaten,kg,coin_items,coins,dna_items,dna");
    // The report has 12 lines besides its fish and the table has one header, hence 11: with 8 fish
    // that is 20 lines against 9.
    EXPECT_EQ(fish.size(), report.size() - 11) << "a row for each fish of the report";
    for (std::size_t i = 1; i < fish.size(); ++i)
        EXPECT_TRUE(std::regex_match(fish[i], std::regex("[a-z_]+(,[0-9.]+){6}"))) << fish[i];

    const std::vector<std::string> pace = linesOf(read(out / "pace.csv"));
    ASSERT_EQ(pace.size(), 4u) << "minutes 0, 1 and 2";
    EXPECT_EQ(pace[0], "minute,level,tier,kg,coins,dna,live_fish");
    // The first sample is taken at minute 0 and already shows the level asked for, 3.
    EXPECT_TRUE(pace[1].starts_with("0,3,")) << pace[1];
    EXPECT_TRUE(pace[3].starts_with("2,")) << pace[3];

    const std::string svg = read(out / "pace.svg");
    EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    std::string problem;
    EXPECT_TRUE(wellFormed(svg, problem)) << problem;
    // Loading the chart makes SDL_image parse and draw it, a check the tag matching cannot give.
    // The surface belongs to the caller and has to be freed.
    SDL_Surface* image = IMG_Load((out / "pace.svg").string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_GT(image->w, 0);
    SDL_FreeSurface(image);

    EXPECT_TRUE(emptyFolder(dir.path() / "home"));
    EXPECT_TRUE(emptyFolder(dir.path() / "xdg"));
    EXPECT_TRUE(emptyFolder(dir.path() / "tmp")) << "the run's own save is gone too";
}

TEST(SimulateCommand, TheSameSeedGivesTheSameReport) {
    test_support::ScopedTempDir dir("squid-simulate-seed");
    std::string reports[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path out = dir.path() / ("out" + std::to_string(i));
        const ProgramRun run = simulate(dir.path(),
                                        "--generation 1 --level 2 --minutes 1.5 "
                                        "--fish-count 4 --seed 9 --out '" +
                                            out.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Joining both files lets one comparison cover the totals and the course of the run.
        reports[i] = read(out / "report.txt") + read(out / "pace.csv");
    }
    // Without this, two runs that wrote nothing would compare as equal.
    EXPECT_FALSE(reports[0].empty());
    EXPECT_EQ(reports[0], reports[1]);
}

// Several seeds run side by side; the files give each figure's median and range, and each
// run keeps its own files.
TEST(SimulateCommand, SeveralRunsGiveEachFishsMedianAndRange) {
    test_support::ScopedTempDir dir("squid-simulate-runs");
    const fs::path out = dir.path() / "out";
    const ProgramRun run = simulate(dir.path(),
                                    "--generation 2 --level 3 --minutes 1 "
                                    "--fish-count 3 --runs 3 --seed 4 --out '" +
                                        out.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The runs take consecutive seeds from --seed upwards, and each folder is named after its
    // seed.
    for (const char* seed : {"seed-4", "seed-5", "seed-6"})
        EXPECT_TRUE(fs::exists(out / seed / "fish.csv")) << seed;
    const std::vector<std::string> fish = linesOf(read(out / "fish.csv"));
    ASSERT_GE(fish.size(), 2u) << "some fish were eaten in a minute of each of three seas";
    EXPECT_TRUE(fish[0].starts_with("key,eaten,kg,coin_items,coins,dna_items,dna,eaten_min,"))
        << fish[0];
    const std::vector<std::string> report = linesOf(read(out / "report.txt"));
    ASSERT_GE(report.size(), 13u);
    const std::vector<std::string> firstRun = linesOf(read(out / "seed-4" / "report.txt"));
    ASSERT_GE(firstRun.size(), 10u);
    EXPECT_EQ(report[0], "lv1 : 6") << "the count table opens the report, as in each run";
    // The count table is the same for each seed, so the combined report repeats the ten lines
    // unchanged, without a median or range.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(report[i], firstRun[i]);
    EXPECT_EQ(report[10], "3 runs, seeds 4 to 6: each figure is the median (lowest..highest)");
    EXPECT_TRUE(std::regex_match(report.back(),
                                 std::regex("totalCount:[0-9.]+ \\([0-9.]+\\.\\.[0-9.]+\\) / .*")))
        << report.back();
    // The combined table keeps one row a minute, not one per run: a header and minutes 0 and 1.
    EXPECT_EQ(linesOf(read(out / "pace.csv")).size(), 3u);
    std::string problem;
    EXPECT_TRUE(wellFormed(read(out / "pace.svg"), problem)) << problem;
}

// New games on several seeds: each run's moments in its own events.csv, and the combined
// file gives the k-th moment of each kind at its median minute, with how many runs had it
// and their earliest and latest minute; the report starts with the pace figures.
TEST(SimulateCommand, SeveralNewGamesGiveEachMomentsMedianMinute) {
    test_support::ScopedTempDir dir("squid-simulate-new-game");
    const fs::path out = dir.path() / "out";
    const ProgramRun run = simulate(
        dir.path(), "--new-game --minutes 3 --runs 3 --seed 2 --out '" + out.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* seed : {"seed-2", "seed-3", "seed-4"}) {
        const std::vector<std::string> events = linesOf(read(out / seed / "events.csv"));
        ASSERT_GE(events.size(), 2u) << seed << ": a level-up comes in three minutes";
        EXPECT_EQ(events[0], "minute,event,detail");
        // Skipping the header is valid because the size check above guarantees a second line.
        EXPECT_TRUE(std::any_of(events.begin() + 1, events.end(), [](const std::string& e) {
            return std::regex_match(e, std::regex("[0-9.]+,level_up,generation 1 level 2"));
        })) << seed;
    }
    const std::vector<std::string> events = linesOf(read(out / "events.csv"));
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "minute,event,detail,runs,minute_min,minute_max");
    EXPECT_TRUE(std::any_of(events.begin() + 1, events.end(), [](const std::string& e) {
        // The 3 after the detail says that all three runs reached level 2; the two numbers after
        // it are the earliest and latest minute.
        return std::regex_match(
            e, std::regex("[0-9.]+,level_up,generation 1 level 2,3,[0-9.]+,[0-9.]+"));
    })) << read(out / "events.csv");
    const std::vector<std::string> report = linesOf(read(out / "report.txt"));
    ASSERT_GE(report.size(), 3u);
    EXPECT_TRUE(report[1].starts_with("figure")) << report[1];
    // The pattern is tied to the start of the line only, so whatever follows the opening bracket
    // is left free.
    EXPECT_TRUE(std::regex_search(report[2], std::regex("^minute of level 2 +[0-9.]+ \\(")))
        << report[2];
    EXPECT_TRUE(fs::exists(out / "figures.csv"));
    EXPECT_TRUE(fs::exists(out / "pace.svg"));
}

TEST(SimulateCommand, BadArgumentsGetAMessageAndExitCodeTwo) {
    test_support::ScopedTempDir dir("squid-simulate-bad");
    // Every case gets a valid --out, so its absence cannot be the reason for a refusal.
    const std::string out = " --out '" + (dir.path() / "out").string() + "'";
    struct Case {
        const char* arguments;
        // Text that must appear somewhere in the output, so a refusal for a different reason does
        // not pass.
        const char* says;
    };
    // The cases cover options left out, numbers out of range, a word in place of a number, a data
    // folder that is not there, and options that belong to the other kind of run. Generations 11
    // and 12 are refused with different messages.
    const Case cases[] = {
        {"--generation 2 --level 3 --fish-count 3", "--minutes"},
        {"--generation 0 --level 3 --minutes 1 --fish-count 3", "generation 0"},
        {"--generation 1 --level 11 --minutes 1 --fish-count 3 --gen1-fixed", "beyond 10"},
        {"--generation 12 --level 1 --minutes 1 --fish-count 3", "beyond 10"},
        {"--generation 11 --level 1 --minutes 1 --fish-count 3", "no generation 11"},
        {"--generation 2 --level 3 --minutes 0 --fish-count 3", "minutes"},
        {"--generation 2 --level 3 --minutes 1 --fish-count 0", "fish count"},
        {"--generation 2 --level 3 --minutes 1 --fish-count three", "--fish-count"},
        {"--generation 2 --level 3 --minutes 1 --fish-count 3 --runs 0", "--runs"},
        {"--generation 2 --level 3 --minutes 1 --fish-count 3 --data-dir /nowhere", "/nowhere"},
        {"--generation 2 --level 3 --minutes 1", "--fish-count"},
        {"--new-game --generation 2 --minutes 1", "--generation"},
        {"--generation 2 --level 3 --minutes 1 --fish-count 3 --day-minutes 5", "--day-minutes"},
        {"--new-game --minutes 1 --day-minutes 0", "minutes a day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = simulate(dir.path(), std::string(c.arguments) + out);
        // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the trace
        // above names the arguments that failed.
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}
