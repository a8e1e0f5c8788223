#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The CSV files a simulation writes and reads back when it combines its runs: plain
// comma-separated cells, no quoting (no cell holds a comma), a header line.
using CsvRows = std::vector<std::vector<std::string>>;

// The rows of one of our own CSV files under its header, or nothing when it is not there.
std::optional<CsvRows> readCsv(const std::filesystem::path& file, const char* header,
                               std::size_t columns);

bool writeFile(const std::filesystem::path& file, const std::string& text);

// A number as the files write it: as short as it reads exactly.
std::string decimal(double value);

struct Spread {
    double median = 0.0, low = 0.0, high = 0.0;
};
Spread spreadOf(std::vector<double> values);

}  // namespace app
