/*
 * Collects benchmark results in one table, keyed by the measure's name, and prints it from the
 * table's destructor at program exit. Both public functions build a Row and pass it to record,
 * which takes no lock.
 */
#include "goals.hpp"

#include <cstdio>
#include <map>
#include <string>

namespace bench {

namespace {

struct Row {
    std::string figure, goal, before;
    bool met = false;
    bool hasGoal = true;
};

// Printed at exit, after every benchmark has run, in the order first recorded.
struct GoalTable {
    // Position of first recording to measure name, needed because rows sorts by name.
    std::map<int, std::string> order;
    std::map<std::string, Row> rows;
    ~GoalTable() {
        if (rows.empty()) return;
        std::printf("\n%-56s %-28s %-12s %-7s %s\n", "measure", "figure", "goal", "", "before");
        for (const auto& [index, measure] : order) {
            const Row& r = rows.at(measure);
            std::printf("%-56s %-28s %-12s %-7s %s\n", measure.c_str(), r.figure.c_str(),
                        r.goal.c_str(),
                        !r.hasGoal ? ""
                        : r.met    ? "met"
                                   : "MISSED",
                        r.before.c_str());
        }
        std::fflush(stdout);
    }
};

// Built on the first record, so a run that records nothing prints nothing.
GoalTable& table() {
    static GoalTable t;
    return t;
}

}  // namespace

namespace {

void record(const std::string& measure, const Row& row) {
    GoalTable& t = table();
    // A new measure takes the current size as its position, so the third gets 2; recording it
    // again replaces the row but keeps its place.
    if (!t.rows.count(measure)) t.order.emplace(static_cast<int>(t.order.size()), measure);
    t.rows[measure] = row;
}

}  // namespace

void recordGoal(const std::string& measure, const std::string& figure, const std::string& goal,
                bool met, const std::string& before) {
    record(measure, {figure, goal, before, met, true});
}

void recordFigure(const std::string& measure, const std::string& figure,
                  const std::string& before) {
    record(measure, {figure, "", before, false, false});
}

}  // namespace bench
