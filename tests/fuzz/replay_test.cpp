#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz_targets.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kFuzzDir = fs::path(SQUID_SOURCE_DIR) / "tests" / "fuzz";

std::vector<std::uint8_t> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of a target's folder, in name order.
std::vector<fs::path> inputsOf(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Crash inputs whose fault is being fixed in the loaders: "<target>/<file>" a line, '#'
// starts a comment. Each leaves this list with the fix that makes it load.
std::set<std::string> pendingCrashes() {
    std::set<std::string> names;
    std::ifstream in(kFuzzDir / "crashes" / "pending.txt");
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        line.erase(std::remove_if(line.begin(), line.end(), ::isspace), line.end());
        if (!line.empty()) names.insert(line);
    }
    return names;
}

struct Input {
    const fuzz::Target* target;
    fs::path file;
};

// Test names carry the target and file already; the values print the same way.
void PrintTo(const Input& in, std::ostream* os) {
    *os << in.target->name << "/" << in.file.filename().string();
}

std::vector<Input> crashInputs() {
    std::vector<Input> inputs;
    for (const fuzz::Target& t : fuzz::kTargets)
        for (const fs::path& file : inputsOf(kFuzzDir / "crashes" / std::string(t.name)))
            inputs.push_back({&t, file});
    return inputs;
}

std::string testName(std::string_view target, const std::string& file) {
    std::string name = std::string(target) + "_" + file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

std::string inputName(const ::testing::TestParamInfo<Input>& info) {
    return testName(info.param.target->name, info.param.file.filename().string());
}

class FuzzCrash : public ::testing::TestWithParam<Input> {};

}  // namespace

// Each input a fuzzer once crashed on now loads like any damaged file: refused or read,
// never a crash (the sanitizer builds also catch what a release build would survive).
TEST_P(FuzzCrash, LoadsWithoutHarm) {
    const Input& in = GetParam();
    const std::string key = std::string(in.target->name) + "/" + in.file.filename().string();
    if (pendingCrashes().contains(key)) GTEST_SKIP() << key << " waits for its loader fix";
    const auto bytes = readBytes(in.file);
    in.target->run(bytes);  // refused or taken, both are fine
}
INSTANTIATE_TEST_SUITE_P(Kept, FuzzCrash, ::testing::ValuesIn(crashInputs()), inputName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzCrash);

namespace {

struct Seed {
    const fuzz::Target* target;
    std::string name;
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const Seed& seed, std::ostream* os) {
    *os << seed.target->name << "/" << seed.name;
}

std::vector<Seed> allSeeds() {
    std::vector<Seed> seeds;
    for (const fuzz::Target& t : fuzz::kTargets)
        for (auto& [name, bytes] : fuzz::seedsOf(t.name)) seeds.push_back({&t, name, bytes});
    return seeds;
}

std::string seedName(const ::testing::TestParamInfo<Seed>& param) {
    return testName(param.param.target->name, param.param.name);
}

class FuzzSeed : public ::testing::TestWithParam<Seed> {};

}  // namespace

// The seeds are the shipped content and saves of real play. Each must be taken, or the
// fuzzer would start from inputs the game refuses and never reach what lies behind.
TEST_P(FuzzSeed, IsTakenByTheGame) {
    const Seed& seed = GetParam();
    EXPECT_TRUE(seed.target->run(seed.bytes)) << seed.target->name << "/" << seed.name;
}
INSTANTIATE_TEST_SUITE_P(Shipped, FuzzSeed, ::testing::ValuesIn(allSeeds()), seedName);
