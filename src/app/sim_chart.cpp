/*
 * Builds the chart as SVG text by appending to one string. The Chart constructor opens the
 * document and sets the time axis from the last sample, each panel() call adds a plot with two
 * scales, and finish() closes the document, so they must be called in that order. Within a panel
 * the grid and labels come first and the data lines after them, because later SVG elements are
 * painted over earlier ones. The samples must be in time order, since the last one sets the width
 * of the axis.
 */
#include "app/sim_chart.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include <spdlog/fmt/fmt.h>

namespace app {

namespace {

// The sizes depend on one another. The upper panel spans y 90 to 340 with its caption at 384, and
// the lower one's legend sits at 428, above its top at 440. The lower panel ends at 690 and its
// caption at 734, just inside the height of 760.
constexpr double kWidth = 960.0;
constexpr double kHeight = 760.0;
constexpr double kLeft = 90.0;    // room for the left scale
constexpr double kRight = 870.0;  // and the right one beyond it
constexpr double kPanelHeight = 250.0;
constexpr double kTopPanel = 90.0;
constexpr double kBottomPanel = 440.0;
constexpr int kTicks = 5;

// The sea palette of the game's art.
constexpr std::string_view kInk = "#15406a";
constexpr std::string_view kGrid = "#d5e6ee";
constexpr std::string_view kKgColour = "#2a7fb8";
constexpr std::string_view kLevelColour = "#e07a1f";
constexpr std::string_view kCoinColour = "#c99a06";
constexpr std::string_view kDnaColour = "#3aa55b";

// Works in one pass over the input, so the & of an entity it has just written is not escaped
// again. Titles and labels go through it, because a bare < or & would break the XML.
std::string escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A round step (1, 2 or 5 times a power of ten) that splits 0 ... `top` into about kTicks.
double niceStep(double top) {
    // Catches zero, where the logarithm below has no finite value, and also NaN, for which a plain
    // `top <= 0.0` would be false.
    if (!(top > 0.0)) return 1.0;
    // For a top of 120, raw is 24 and power 10; 10 and 20 are too small, so the step is 50. The
    // step is at least raw, so about five steps or fewer cover the top.
    const double raw = top / kTicks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) return m * power;
    // Reached when raw lies between 5 and 10 times the power: a top of 37 gives raw 7.4 and so a
    // step of 10.
    return 10.0 * power;
}

std::string number(double value) {
    // From 10000 on a label shows whole thousands, 20000 as "20k", to fit the margin. Below that,
    // whole values drop the decimals and others keep one, such as "2.5".
    if (std::fabs(value) >= 10000.0) return fmt::format("{:.0f}k", value / 1000.0);
    if (value == std::floor(value)) return fmt::format("{:.0f}", value);
    return fmt::format("{:.1f}", value);
}

struct Series {
    std::string_view name;
    std::string_view colour;
    // Picks one figure from a sample as a double, so a panel can draw whole-number and fractional
    // fields alike.
    std::function<double(const PaceSample&)> value;
    bool steps = false;  // a level holds until the next one
};

class Chart {
  public:
    Chart(const std::vector<PaceSample>& pace, const std::string& title) : pace_(pace) {
        // xOf divides by this, so a run whose one sample is at minute 0 gets a tiny width instead
        // of zero, and an empty run gets one minute.
        lastMinute_ = pace.empty() ? 1.0 : std::max(1e-9, pace.back().minute);
        svg_ += fmt::format(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:.0f}\" height=\"{1:.0f}\" "
            "viewBox=\"0 0 {0:.0f} {1:.0f}\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n",
            kWidth, kHeight);
        svg_ += fmt::format("<rect width=\"{:.0f}\" height=\"{:.0f}\" fill=\"#f7fbfd\"/>\n", kWidth,
                            kHeight);
        svg_ += fmt::format(
            "<text x=\"{:.0f}\" y=\"40\" font-size=\"22\" font-weight=\"bold\" fill=\"{}\" "
            "text-anchor=\"middle\">{}</text>\n",
            kWidth / 2.0, kInk, escape(title));
    }

    void panel(double top, const Series& left, const Series& right) {
        const double leftTop = niceTop(left);
        const double rightTop = niceTop(right);
        // SVG's y grows downwards, so the value 0 sits at `bottom` and the scale's top value at
        // `top`.
        const double bottom = top + kPanelHeight;
        svg_ += "<g>\n";
        // The grid follows the left scale's round steps; the right scale labels the same lines.
        const int lines = std::max(1, static_cast<int>(std::lround(leftTop / niceStep(leftTop))));
        // With a scale top of 150 the step is 50, so there are 3 intervals and four lines,
        // labelled 0, 50, 100 and 150.
        for (int i = 0; i <= lines; ++i) {
            const double y = bottom - kPanelHeight * i / lines;
            svg_ += fmt::format(
                "<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\"/>\n",
                kLeft, y, kRight, y, kGrid);
            label(kLeft - 8.0, y + 5.0, "end", left.colour, number(leftTop * i / lines));
        }
        // The right scale is divided by its own step, so its labels fall on the grid lines only
        // where the two divisions agree.
        const int rightLines =
            std::max(1, static_cast<int>(std::lround(rightTop / niceStep(rightTop))));
        for (int i = 0; i <= rightLines; ++i)
            label(kRight + 8.0, bottom - kPanelHeight * i / rightLines + 5.0, "start", right.colour,
                  number(rightTop * i / rightLines));
        const double minuteStep = niceStep(lastMinute_);
        // The small allowance keeps the last line when repeated adding lands a hair past the end.
        // Over 33 minutes the step is 10, so lines stand at 0, 10, 20 and 30 and the plot runs on
        // to 33.
        for (double m = 0.0; m <= lastMinute_ + 1e-9; m += minuteStep) {
            const double x = xOf(m);
            svg_ += fmt::format(
                "<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\"/>\n",
                x, top, x, bottom, kGrid);
            label(x, bottom + 22.0, "middle", kInk, number(m));
        }
        svg_ += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"none\" "
            "stroke=\"{}\"/>\n",
            kLeft, top, kRight - kLeft, kPanelHeight, kInk);
        label((kLeft + kRight) / 2.0, bottom + 44.0, "middle", kInk, "game minutes");
        // Each line must get the same scale top its labels were made from, or it would not match
        // its axis.
        line(top, left, leftTop);
        line(top, right, rightTop);
        legend(top - 12.0, left, right);
        svg_ += "</g>\n";
    }

    std::string finish() { return svg_ + "</svg>\n"; }

  private:
    // Rounds the largest value up to a whole number of steps: 120 with a step of 50 becomes 150. A
    // series of zeros gets 1, so the result stays above zero and line() can divide by it.
    double niceTop(const Series& s) const {
        double top = 0.0;
        for (const PaceSample& p : pace_) top = std::max(top, s.value(p));
        const double step = niceStep(top);
        return std::max(step, std::ceil(top / step) * step);
    }
    double xOf(double minute) const { return kLeft + (kRight - kLeft) * minute / lastMinute_; }

    void label(double x, double y, std::string_view anchor, std::string_view colour,
               const std::string& text) {
        svg_ += fmt::format(
            "<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"14\" fill=\"{}\" "
            "text-anchor=\"{}\">{}</text>\n",
            x, y, colour, anchor, escape(text));
    }

    void line(double top, const Series& s, double scaleTop) {
        // Without samples the panel keeps its frame, scales and legend but has no line.
        if (pace_.empty()) return;
        const auto yOf = [&](double v) { return top + kPanelHeight * (1.0 - v / scaleTop); };
        std::string points;
        double previousY = 0.0;
        for (std::size_t i = 0; i < pace_.size(); ++i) {
            const double x = xOf(pace_[i].minute);
            const double y = yOf(s.value(pace_[i]));
            // The extra point carries the old height to the new time before the jump. Level 3 at
            // minute 1 and 4 at minute 2 gives (1,3), (2,3), (2,4) instead of a slope.
            if (s.steps && i > 0) points += fmt::format("{:.1f},{:.1f} ", x, previousY);
            points += fmt::format("{:.1f},{:.1f} ", x, y);
            previousY = y;
        }
        svg_ += fmt::format(
            "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"3\" stroke-linejoin=\"round\" "
            "points=\"{}\"/>\n",
            s.colour, points);
    }

    void legend(double y, const Series& left, const Series& right) {
        const auto entry = [&](double x, const Series& s, std::string_view side) {
            svg_ += fmt::format(
                "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"22\" height=\"6\" fill=\"{}\"/>\n", x,
                y - 8.0, s.colour);
            label(x + 30.0, y, "start", kInk, fmt::format("{} ({} scale)", s.name, side));
        };
        entry(kLeft, left, "left");
        entry(kLeft + 320.0, right, "right");
    }

    // A reference, not a copy: the samples must outlive the chart.
    const std::vector<PaceSample>& pace_;
    double lastMinute_ = 1.0;
    std::string svg_;
};

}  // namespace

std::string paceChartSvg(const std::vector<PaceSample>& pace, const std::string& title) {
    Chart chart(pace, title);
    // The level is the one series with `steps` set; the others are joined by straight lines from
    // sample to sample.
    chart.panel(kTopPanel,
                {"weight gained, kg", kKgColour, [](const PaceSample& p) { return p.kg; }},
                {"level", kLevelColour,
                 [](const PaceSample& p) { return static_cast<double>(p.level); }, true});
    chart.panel(
        kBottomPanel,
        {"coins held", kCoinColour,
         [](const PaceSample& p) { return static_cast<double>(p.coins); }},
        {"DNA held", kDnaColour, [](const PaceSample& p) { return static_cast<double>(p.dna); }});
    return chart.finish();
}

}  // namespace app
