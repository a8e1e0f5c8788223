#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "adapters/save_store.hpp"
#include "app/game_host.hpp"
#include "support/headless_options.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

enum class Kind { fifo, symlink, folder, socket };

struct SpecialCase {
    std::string name;  // a name in the save folder that the game writes
    Kind kind;
};

void PrintTo(const SpecialCase& c, std::ostream* os) {
    *os << c.name << " " << static_cast<int>(c.kind);
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Leaves the socket file behind, as a crashed server would.
void makeSocket(const fs::path& at) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(at.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, at.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
    ::close(fd);
}

fs::file_type typeAt(const fs::path& at) {
    std::error_code ec;
    return fs::symlink_status(at, ec).type();
}

// The files the game reads at start and replaces as it plays: a link there would have the
// game write outside its folder, a FIFO would block it. (The analytics log, written at the
// first level-up only, has its own test.)
const std::vector<std::string> kNames = {
    "encSaveData.es3",      "encSaveData.es3.tmp", "encSaveData.es3.previous", "preferences.json",
    "preferences.json.tmp", "notifications.json",  "notifications.json.tmp",   "squid.log",
};

std::vector<SpecialCase> allCases() {
    std::vector<SpecialCase> cases;
    for (const std::string& name : kNames)
        for (Kind kind : {Kind::fifo, Kind::symlink, Kind::folder, Kind::socket})
            cases.push_back({name, kind});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<SpecialCase>& info) {
    static const char* kinds[] = {"fifo", "symlink", "folder", "socket"};
    std::string name = info.param.name + "_" + kinds[static_cast<int>(info.param.kind)];
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class SpecialFile : public ::testing::TestWithParam<SpecialCase> {
  protected:
    void SetUp() override { oldMask = ::umask(0); }  // the widest a user could have
    void TearDown() override { ::umask(oldMask); }
    mode_t oldMask = 0;
};

}  // namespace

// The game starts, plays, saves and quits whatever stands at the names it writes; it never
// reads or writes through a link, never waits on a FIFO, removes no folder, and what it
// creates is for the owner only, whatever the umask.
TEST_P(SpecialFile, IsNeitherFollowedNorWaitedOn) {
    const SpecialCase& c = GetParam();
    const test_support::ScopedTempDir root("squid-special");
    const fs::path folder = root.path() / "save";
    const fs::path outside = root.path() / "outside";
    { std::ofstream(outside) << "not the game's"; }
    fs::create_directory(folder);
    const std::string save = R"({"format":"squid-save","version":1,"entries":{)"
                             R"("attendance_day":{"type":"int","value":3}}})";
    ASSERT_TRUE(
        adapters::writeSaveFile(folder / "encSaveData.es3", save, adapters::kDefaultSavePassword));
    const fs::path at = folder / c.name;
    std::error_code ec;
    fs::remove(at, ec);
    switch (c.kind) {
        case Kind::fifo:
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
            break;
        case Kind::symlink:
            fs::create_symlink(outside, at);
            break;
        case Kind::folder:
            fs::create_directory(at);
            std::ofstream(at / "inside") << "kept";
            break;
        case Kind::socket:
            makeSocket(at);
            break;
    }
    const fs::file_type before = typeAt(at);
    {
        app::GameHost host(test_support::headlessOptions(folder));
        ASSERT_TRUE(host.start()) << host.error();
        host.frames(30);
        host.quit();
    }

    EXPECT_EQ(read(outside), "not the game's");
    if (c.kind == Kind::folder) {
        // Where it was, or kept aside under a name of its own, but never removed.
        bool kept = false;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            kept = kept || (entry.path().filename() == "inside" && read(entry.path()) == "kept");
        EXPECT_TRUE(kept);
    } else if (c.name == "encSaveData.es3" || c.name == "preferences.json") {
        // Read at start and not readable: left as it is, and not written this run.
        EXPECT_EQ(typeAt(at), before);
    } else {
        const fs::file_type after = typeAt(at);
        EXPECT_TRUE(after == fs::file_type::regular || after == fs::file_type::not_found)
            << static_cast<int>(after);
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.is_symlink() || entry.path().parent_path() != folder)
            continue;
        EXPECT_EQ(entry.status().permissions(), fs::perms(0600)) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(AtEachName, SpecialFile, ::testing::ValuesIn(allCases()), caseName);

// A save folder the game makes is the owner's alone, whatever the umask.
TEST(SaveFolder, IsMadeForTheOwnerOnly) {
    const test_support::ScopedTempDir root("squid-folder");
    const mode_t oldMask = ::umask(0);
    {
        app::GameHost host(test_support::headlessOptions(root.path() / "a" / "save"));
        ASSERT_TRUE(host.start()) << host.error();
        host.frames(2);
        host.quit();
    }
    ::umask(oldMask);
    EXPECT_EQ(fs::status(root.path() / "a" / "save").permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(root.path() / "a" / "save" / "encSaveData.es3").permissions(),
              fs::perms(0600));
}
