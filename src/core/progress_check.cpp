/*
 * Checks a loaded squid record against the game tables and corrects in place whatever falls
 * outside them. makePlayable works out the allowed ranges from the table rows and passes each
 * field to a Checker, which changes the field only when needed and adds a line of text for each
 * change. Those lines are the result, so an empty list means that the record was left untouched.
 */
#include "core/progress_check.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace core {

namespace {

// Holds a reference to the record, so it must not outlive it. The changes gather in call order.
class Checker {
  public:
    explicit Checker(SquidGeneration& record) : record_(record) {}

    void clamp(const char* name, int& field, int lowest, int highest) {
        // std::clamp is undefined when the upper bound is below the lower one, so the upper bound
        // is raised if necessary. With bounds 3 and 2, both become 3 and every value ends as 3.
        const int kept = std::clamp(field, lowest, std::max(lowest, highest));
        if (kept == field) return;
        changes.push_back(std::string(name) + " " + std::to_string(field) + " is now " +
                          std::to_string(kept));
        field = kept;
    }

    void notNegative(const char* name, float& field) {
        // The finite test is needed for positive infinity, which would pass the comparison with
        // zero.
        if (std::isfinite(field) && field >= 0.0f) return;
        changes.push_back(std::string(name) + " " + std::to_string(field) + " is now 0");
        field = 0.0f;
    }

    void position(const std::optional<WorldArea>& world) {
        // A record without a saved position has nothing to check and must not be reported as
        // changed.
        if (!record_.hasSavedPosition()) return;
        const engine::Vec2 at{record_.last_x, record_.last_y};
        const bool finite = std::isfinite(at.x) && std::isfinite(at.y);
        if (finite && (!world || world->contains(at))) return;
        changes.push_back("the position (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                          ") lies outside the sea; the squid starts at its level's start point");
        // Takes both coordinates from a fresh record, so "no position" is written the same way as
        // in a new game.
        const SquidGeneration none;
        record_.last_x = none.last_x;
        record_.last_y = none.last_y;
    }

    std::vector<std::string> changes;

  private:
    SquidGeneration& record_;
};

// The lowest and highest number among the rows; {1, 1} for an empty table.
template <class Table, class Number>
std::pair<int, int> rangeOf(const Table& table, Number number) {
    // Without this the untouched start values would come back, with the lowest far above the
    // highest.
    if (table.empty()) return {1, 1};
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    for (const auto& row : table) {
        lowest = std::min(lowest, number(row));
        highest = std::max(highest, number(row));
    }
    return {lowest, highest};
}

}  // namespace

std::vector<std::string> makePlayable(SquidGeneration& record, const GameData& data,
                                      const std::optional<WorldArea>& world) {
    Checker check(record);
    const auto [firstGeneration, lastGeneration] =
        rangeOf(data.generationList(), [](const Generation& g) { return g.generation; });
    check.clamp("current_generation", record.current_generation, firstGeneration, lastGeneration);
    const auto [firstLevel, lastLevel] =
        rangeOf(data.levelInfoList(), [](const LevelInfo& l) { return l.level; });
    check.clamp("current_level", record.current_level, firstLevel, lastLevel);
    // A tier needs both its stats and its body layout.
    const auto [firstStat, lastStat] =
        rangeOf(data.squidTierStats(), [](const SquidTierStat& t) { return t.tier; });
    const auto [firstPos, lastPos] =
        rangeOf(data.squidTierPos(), [](const TierLegPos& t) { return t.tier; });
    // Only tiers in both tables are allowed: stats for 1 to 5 and layouts for 2 to 4 give 2 to 4.
    // This relies on the tier numbers having no gaps, since only the ends are compared.
    check.clamp("current_tier", record.current_tier, std::max(firstStat, firstPos),
                std::min(lastStat, lastPos));
    // The limit is the number of generation rows that grow a mutant leg. With three such rows a
    // stored 5 becomes 3.
    const int mutantRows =
        static_cast<int>(std::count_if(data.generationList().begin(), data.generationList().end(),
                                       [](const Generation& g) { return g.mutant_long_leg; }));
    check.clamp("current_mutant_long_leg", record.current_mutant_long_leg, 0, mutantRows);
    check.clamp("current_coin", record.current_coin, 0, std::numeric_limits<int>::max());
    check.clamp("current_gene", record.current_gene, 0, std::numeric_limits<int>::max());
    check.notNegative("current_exp", record.current_exp);
    check.notNegative("left_ads_buff_time", record.left_ads_buff_time);
    check.notNegative("left_ads_buff_cool_time", record.left_ads_buff_cool_time);
    check.position(world);
    // A member of a local object is not moved automatically on return; without std::move the list
    // would be copied.
    return std::move(check.changes);
}

}  // namespace core
