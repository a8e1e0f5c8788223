/*
 * Reads and writes the simulation's CSV files and reduces a figure's values over several runs to
 * median, lowest and highest.
 */
#include "app/sim_csv.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <spdlog/fmt/fmt.h>

namespace app {

namespace {

std::vector<std::string> splitCsvLine(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    // An empty cell after the last comma is not produced: "1,2," gives two cells, which readCsv
    // then refuses if it expects three.
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    return cells;
}

}  // namespace

std::optional<CsvRows> readCsv(const std::filesystem::path& file, const char* header,
                               std::size_t columns) {
    std::ifstream in(file);
    std::string line;
    // A missing file and a different header end alike, so a changed column list makes older files
    // unreadable.
    if (!std::getline(in, line) || line != header) return std::nullopt;
    CsvRows rows;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        auto cells = splitCsvLine(line);
        if (cells.size() != columns) return std::nullopt;
        rows.push_back(std::move(cells));
    }
    return rows;
}

bool writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing first flushes the buffer, so a full disk shows in the test below.
    out.close();
    if (!out) std::fprintf(stderr, "squid simulate: cannot write %s\n", file.string().c_str());
    return static_cast<bool>(out);
}

std::string decimal(double value) {
    return fmt::format("{:.10g}", value);
}

Spread spreadOf(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count takes the mean of the middle two: 1, 2, 3, 4 gives 2.5.
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return {median, values.front(), values.back()};
}

}  // namespace app
