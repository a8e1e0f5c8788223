#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/bundled_data.hpp"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A bundle as a package carries it: the files, and the manifest that lists them.
struct Bundle {
    test_support::ScopedTempDir root{"squid-bundle"};
    fs::path assets = root.path() / "assets" / "data";
    fs::path unpacked = root.path() / "storage" / "data";

    void make(const std::string& stamp, const std::map<std::string, std::string>& files,
              const std::vector<std::string>& extraListed = {}) {
        fs::remove_all(assets);
        std::string manifest = stamp + "\n";
        for (const auto& [name, text] : files) {
            write(assets / name, text);
            manifest += name + "\n";
        }
        for (const auto& name : extraListed) manifest += name + "\n";
        write(assets / app::kBundleManifestName, manifest);
    }
    bool unpack(std::string* problem = nullptr) {
        std::string error;
        const bool ok = app::unpackBundledData(assets.string(), unpacked, error);
        if (problem) *problem = error;
        return ok;
    }
};

}  // namespace

TEST(BundledData, UnpacksEveryListedFileOnceAndAgainWhenTheContentChanges) {
    Bundle b;
    b.make("v1",
           {{"Json/fish_info.json", "[1]"}, {"Scene/game.json", "{}"}, {"Img/a.svg", "<svg/>"}});
    ASSERT_TRUE(b.unpack());
    EXPECT_EQ(read(b.unpacked / "Json" / "fish_info.json"), "[1]");
    EXPECT_EQ(read(b.unpacked / "Scene" / "game.json"), "{}");
    EXPECT_EQ(read(b.unpacked / "Img" / "a.svg"), "<svg/>");

    // The same stamp is the same content: the unpacked files are used as they are.
    write(b.unpacked / "Scene" / "game.json", "{\"kept\":1}");
    ASSERT_TRUE(b.unpack());
    EXPECT_EQ(read(b.unpacked / "Scene" / "game.json"), "{\"kept\":1}");

    // An update brings new content, and a file it dropped does not linger.
    b.make("v2", {{"Json/fish_info.json", "[2]"}, {"Scene/game.json", "{}"}});
    ASSERT_TRUE(b.unpack());
    EXPECT_EQ(read(b.unpacked / "Json" / "fish_info.json"), "[2]");
    EXPECT_EQ(read(b.unpacked / "Scene" / "game.json"), "{}");
    EXPECT_FALSE(fs::exists(b.unpacked / "Img" / "a.svg"));
}

// A bad bundle is refused with a reason, writes nothing outside the destination, and
// leaves no manifest behind, so the next start tries again instead of using half the data.
TEST(BundledData, ABadBundleIsRefusedAndNeverTakenForAnUnpackedOne) {
    struct Case {
        const char* name;
        std::vector<std::string> extraListed;
        const char* reason;
    };
    for (const Case& c : {Case{"a listed file is missing", {"Json/gone.json"}, "cannot be read"},
                          Case{"a file reaches outside", {"../../outside.txt"}, "outside"},
                          Case{"an absolute path", {"/etc/hostname"}, "outside"}}) {
        SCOPED_TRACE(c.name);
        Bundle b;
        b.make("v1", {{"Scene/game.json", "{}"}}, c.extraListed);
        std::string problem;
        EXPECT_FALSE(b.unpack(&problem));
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        EXPECT_FALSE(fs::exists(b.unpacked / app::kBundleManifestName));
        EXPECT_FALSE(fs::exists(b.root.path() / "outside.txt"));
    }
    Bundle none;
    std::string problem;
    EXPECT_FALSE(none.unpack(&problem));
    EXPECT_NE(problem.find("no data manifest"), std::string::npos) << problem;
}
