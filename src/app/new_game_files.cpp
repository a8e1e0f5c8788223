/*
 * Writes one new-game run's reward events and pace figures as CSV files, and folds the files of
 * several runs into one pair of the same names. The two halves meet only through those files:
 * combineNewGameRuns reads back the columns that writeNewGameFiles wrote, so headers, row formats
 * and column indices have to change together. Both return nothing on a failed write, and otherwise
 * the lines of a report table.
 */
#include "app/new_game_files.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <spdlog/fmt/fmt.h>

#include "app/pace_figures.hpp"
#include "app/sim_csv.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEventsHeader = "minute,event,detail";
constexpr const char* kCombinedEventsHeader = "minute,event,detail,runs,minute_min,minute_max";
constexpr const char* kFiguresHeader = "figure,value,least,most";
constexpr const char* kCombinedFiguresHeader = "figure,median,lowest,highest,least,most";

// Reads back what number() wrote: "never" becomes infinity again, so a run that never reached a
// figure still takes its place in that figure's spread.
double figureValue(const std::string& text) {
    return text == "never" ? std::numeric_limits<double>::infinity() : std::stod(text);
}

std::string number(double value) {
    return std::isinf(value) ? "never" : decimal(value);
}

}  // namespace

std::optional<std::vector<std::string>> writeNewGameFiles(const fs::path& out,
                                                          const SimulationResult& r,
                                                          double minutes) {
    std::string events = std::string(kEventsHeader) + "\n";
    for (const GameEvent& e : r.events)
        events += fmt::format("{},{},{}\n", decimal(e.minute), e.event, e.detail);
    const std::vector<PaceFigure> figures =
        paceFiguresOf(r.events, r.longestHungerSeconds, minutes);
    std::string table = std::string(kFiguresHeader) + "\n";
    for (const PaceFigure& f : figures)
        table += fmt::format("{},{},{},{}\n", f.name, number(f.value), decimal(f.least),
                             decimal(f.most));
    if (!writeFile(out / "events.csv", events) || !writeFile(out / "figures.csv", table))
        return std::nullopt;
    // A single run has no spread, so the table gets no ranges.
    return paceTable(figures, {});
}

std::optional<CombinedPace> combineNewGameRuns(const fs::path& out,
                                               const std::vector<fs::path>& runs) {
    // The k-th event of a kind, over the runs.
    struct Seen {
        std::vector<double> minutes;
        std::map<std::string, int> details;
        std::string firstDetail;
    };
    // Keyed by kind and k, with k from 1. Level-ups at minutes 2 and 5 in one run and 3 in another
    // give level_up 1 the minutes {2, 3} and level_up 2 just {5}, whose row then says 1 run.
    std::map<std::pair<std::string, int>, Seen> seen;
    std::vector<std::string> names;
    std::map<std::string, std::vector<double>> values;
    std::map<std::string, PaceFigure> goals;
    for (const fs::path& run : runs) {
        const auto events = readCsv(run / "events.csv", kEventsHeader, 3);
        const auto figures = readCsv(run / "figures.csv", kFiguresHeader, 4);
        if (!events || !figures) return std::nullopt;
        // Starts empty for each run, so the count of a kind begins at 1 again and rows of
        // different runs line up by k.
        std::map<std::string, int> kinds;
        for (const auto& row : *events) {
            Seen& s = seen[{row[1], ++kinds[row[1]]}];
            s.minutes.push_back(std::stod(row[0]));
            if (s.details[row[2]]++ == 0 && s.firstDetail.empty()) s.firstDetail = row[2];
        }
        for (const auto& row : *figures) {
            // The map sorts by name; this list keeps the order in which the figures were first
            // read, which the combined table follows.
            if (!values.contains(row[0])) names.push_back(row[0]);
            values[row[0]].push_back(figureValue(row[1]));
            goals[row[0]] = {row[0], 0.0, std::stod(row[3]), std::stod(row[2])};
        }
    }
    struct Row {
        Spread minute;
        std::string event, detail;
        std::size_t runs;
    };
    std::vector<Row> rows;
    for (const auto& [id, s] : seen) {
        std::string detail = s.firstDetail;
        // Only a strictly higher count replaces the first detail, so that one wins a tie: counts
        // of 2 for the first and 2 for another keep the first.
        for (const auto& [text, count] : s.details)
            if (count > s.details.at(detail)) detail = text;
        rows.push_back({spreadOf(s.minutes), id.first, detail, s.minutes.size()});
    }
    // Stable, so events with equal medians stay in the map's order, by kind and then by k.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.minute.median < b.minute.median; });
    std::string events = std::string(kCombinedEventsHeader) + "\n";
    for (const Row& r : rows)
        events += fmt::format("{},{},{},{},{},{}\n", decimal(r.minute.median), r.event, r.detail,
                              r.runs, decimal(r.minute.low), decimal(r.minute.high));

    CombinedPace combined;
    std::string table = std::string(kCombinedFiguresHeader) + "\n";
    for (const std::string& name : names) {
        const Spread s = spreadOf(values[name]);
        PaceFigure f = goals[name];
        f.value = s.median;
        // Medians and ranges grow in step: the same index is the same figure in both when
        // paceTable gets them.
        combined.medians.push_back(f);
        combined.ranges.push_back(fmt::format("{} ({}..{})", figureText(s.median),
                                              figureText(s.low), figureText(s.high)));
        table += fmt::format("{},{},{},{},{},{}\n", name, number(s.median), number(s.low),
                             number(s.high), decimal(f.least), decimal(f.most));
    }
    if (!writeFile(out / "events.csv", events) || !writeFile(out / "figures.csv", table))
        return std::nullopt;
    combined.table = paceTable(combined.medians, combined.ranges);
    return combined;
}

}  // namespace app
