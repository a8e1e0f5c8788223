#include "app/pace_figures.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <spdlog/fmt/fmt.h>

namespace app {

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
// The stretch over which the rewards are counted, in minutes of play.
constexpr double kRewardWindow = 30.0;
// When the first whale should be eaten, in hours of play.
constexpr double kEndingEarliest = 6.0;
constexpr double kEndingLatest = 20.0;

std::optional<double> firstMinute(const std::vector<GameEvent>& events, const std::string& event,
                                  const std::string& detail = {}) {
    for (const GameEvent& e : events)
        if (e.event == event && (detail.empty() || e.detail == detail)) return e.minute;
    return std::nullopt;
}

}  // namespace

std::vector<PaceFigure> paceFiguresOf(const std::vector<GameEvent>& events,
                                      double longestHungerSeconds, double minutes) {
    std::vector<PaceFigure> figures;
    // A figure that did not come by `within` minutes is late; one the run could not have
    // seen yet (a run shorter than the goal) is left out.
    const auto add = [&](std::string name, std::optional<double> at, double goal) {
        if (!at && minutes < goal) return;
        figures.push_back({std::move(name), at.value_or(kNever), goal});
    };
    // The whale comes after hours: a figure only for runs that long, or that saw it.
    const auto ending = firstMinute(events, "ending");
    if (ending || minutes >= kEndingLatest * 60.0)
        figures.push_back({"hours to the ending", ending ? *ending / 60.0 : kNever, kEndingLatest,
                           kEndingEarliest});
    for (const auto& [level, goal] : {std::pair{2, 1.5}, {3, 4.0}, {5, 15.0}})
        add(fmt::format("minute of level {}", level),
            firstMinute(events, "level_up", fmt::format("generation 1 level {}", level)), goal);
    add("minute of the first fish unlock", firstMinute(events, "unlock"), 2.0);
    add("minute of the first breed", firstMinute(events, "breed"), 40.0);
    const double window = std::min(minutes, kRewardWindow);
    const auto rewards = std::count_if(events.begin(), events.end(),
                                       [&](const GameEvent& e) { return e.minute <= window; });
    figures.push_back({fmt::format("minutes between rewards in the first {}", figureText(window)),
                       rewards > 0 ? window / static_cast<double>(rewards) : kNever, 1.5});
    figures.push_back({"longest without a meal in seconds", longestHungerSeconds, 60.0});
    return figures;
}

std::string goalText(const PaceFigure& figure) {
    if (figure.least > 0.0) return figureText(figure.least) + ".." + figureText(figure.most);
    return figureText(figure.most);
}

std::string figureText(double value) {
    if (std::isinf(value)) return "never";
    return fmt::format("{:.3g}", value);
}

std::vector<std::string> paceTable(const std::vector<PaceFigure>& figures,
                                   const std::vector<std::string>& values) {
    std::vector<std::string> lines = {
        fmt::format("{:<42} {:>22} {:>8}  {}", "figure", "measured", "goal", "verdict")};
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const PaceFigure& f = figures[i];
        lines.push_back(fmt::format("{:<42} {:>22} {:>8}  {}", f.name,
                                    i < values.size() ? values[i] : figureText(f.value),
                                    goalText(f), f.met() ? "met" : "MISSED"));
    }
    return lines;
}

}  // namespace app
