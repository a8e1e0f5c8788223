/*
 * Runs the real game host on private copies of the shipped data, each with one thing broken, and
 * checks that start-up fails with a single-line error naming the broken file. A table supplies the
 * cases: each gives a function that damages a fresh copy and the text the error must hold. The
 * damage has to be done before the host starts, since the check is on what start-up itself
 * reports. A last test starts an undamaged copy, so a failure in the table cannot come from the
 * copying.
 */
#include <gtest/gtest.h>

#include "support/headless_options.hpp"
#include "support/regex.hpp"
#include "support/temp_dir.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_host.hpp"
#include "core/game_manager.hpp"

namespace fs = std::filesystem;

namespace {

// A copy of the game's content that a case may break; art, fonts and texts are shared.
class ContentCopy {
  public:
    // Only the three directories copied here may be changed by a case. Everything else is a
    // symlink into the source tree, so a write through it would alter the shipped data itself.
    ContentCopy() : dir_(test_support::uniqueTempDir("squid-content")) {
        const fs::path source = fs::path(SQUID_SOURCE_DIR) / "data";
        fs::create_directories(data());
        for (const auto& entry : fs::directory_iterator(source)) {
            const std::string name = entry.path().filename().string();
            if (name == "Json" || name == "Resources" || name == "Scene")
                fs::copy(entry.path(), data() / name, fs::copy_options::recursive);
            else
                fs::create_directory_symlink(entry.path(), data() / name);
        }
    }
    // Removing the tree deletes the symlinks, not the directories they point to.
    ~ContentCopy() { fs::remove_all(dir_); }
    // Two objects with the same directory would each remove it, the first while the other still
    // needs it.
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    fs::path data() const { return dir_ / "data"; }
    fs::path saves() const { return dir_ / "save"; }

    // A file that cannot be opened reads as an empty string, not as an error.
    std::string read(const std::string& file) const {
        std::ifstream in(data() / file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a host can open it.
    void write(const std::string& file, const std::string& text) const {
        std::ofstream(data() / file, std::ios::trunc) << text;
    }
    // Replaces the first match of `pattern` in a file.
    void edit(const std::string& file, const std::string& pattern, const std::string& with) const {
        const std::string before = read(file);
        const std::string after = std::regex_replace(before, std::regex(pattern), with,
                                                     std::regex_constants::format_first_only);
        // A pattern that matches nothing leaves the text unchanged, and the case would then run on
        // intact content. The assertion catches that when the shipped data changes shape. It
        // leaves only this function, so the test body still goes on to start the host.
        ASSERT_NE(before, after) << file << " has no " << pattern;
        write(file, after);
    }
    void remove(const std::string& file) const { ASSERT_TRUE(fs::remove(data() / file)) << file; }

  private:
    fs::path dir_;
};

app::HostOptions optionsFor(const ContentCopy& copy) {
    return test_support::headlessOptions(copy.saves(), copy.data());
}

struct BrokenContent {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    std::function<void(const ContentCopy&)> breakIt;
    const char* file;    // the one message names this file ...
    const char* phrase;  // ... and says this
};

class BrokenContentStopsTheGame : public testing::TestWithParam<BrokenContent> {};

}  // namespace

TEST_P(BrokenContentStopsTheGame, AtStartUpWithOneMessageNamingTheFile) {
    // Declared before the host so that it is destroyed after it, and the files outlive the game
    // that uses them.
    ContentCopy copy;
    GetParam().breakIt(copy);
    app::GameHost host(optionsFor(copy));
    EXPECT_FALSE(host.start()) << "the game started on broken content";
    EXPECT_NE(host.error().find(GetParam().file), std::string::npos) << host.error();
    EXPECT_NE(host.error().find(GetParam().phrase), std::string::npos) << host.error();
    EXPECT_EQ(host.error().find('\n'), std::string::npos) << "one message: " << host.error();
}

const BrokenContent kBrokenContent[] = {
    {"MalformedTable",
     [](const ContentCopy& c) { c.write("Json/fish_info.json", R"({ "fish_list": [ {"key": )"); },
     "Json/fish_info.json", "not valid JSON"},
    {"NumberBeyondDoubleInATable",
     [](const ContentCopy& c) {
         // Above the largest double, about 1.8e308, so the number already fails while the JSON is
         // parsed.
         c.edit("Json/level_info.json", R"("level_up_exp": 25)", R"("level_up_exp": 1e400)");
     },
     "Json/level_info.json", "number overflow parsing '1e400'"},
    {"FishListTwice",
     [](const ContentCopy& c) {
         // The result is still well-formed JSON, with an empty list ahead of the real one. A
         // parser that keeps the last of two equal members would load it without complaint.
         c.edit("Json/fish_info.json", R"(\{\s*"fish_list")", R"({"fish_list": [], "fish_list")");
     },
     "Json/fish_info.json", "the member \"fish_list\" appears twice"},
    {"LegOfAHundredThousandUnits",
     [](const ContentCopy& c) {
         c.edit("Json/squid_tier_pos.json", R"("long_leg_length": 8)",
                R"("long_leg_length": 100000)");
     },
     "Json/squid_tier_pos.json", "long_leg_length above 0 and at most 64, not 100000"},
    {"FishSpeedBeyondFloat",
     [](const ContentCopy& c) {
         // Fits a double but not a float, whose largest value is about 3.4e38, so the text parses
         // and the error comes from the narrower type.
         c.edit("Json/fish_info.json", R"("speed": [0-9.]+)", R"("speed": 1e39)");
     },
     "Json/fish_info.json", "the number 1e+39 is too large"},
    {"SceneWithoutObjects",
     [](const ContentCopy& c) { c.write("Scene/game.json", R"({"objects": []})"); },
     "Scene/game.json", "the scene has no GameManager"},
    {"SceneObjectAtInfinity",
     [](const ContentCopy& c) {
         c.edit("Scene/game.json", R"("position": \[[-0-9.e]+,)", R"("position": [1e39,)");
     },
     "Scene/game.json", "too large"},
    {"SceneGravityBeyondRange",
     [](const ContentCopy& c) {
         // 1e38 still fits a float, so it is the range limit that refuses this one, not the
         // overflow check.
         c.edit("Scene/game.json", R"("gravity": \[[^\]]*\])", R"("gravity": [1e38, 1e38])");
     },
     "Scene/game.json", "member \"gravity\" must be within -1000000 to 1000000, not 1e+38"},
    {"SceneObjectFarAway",
     [](const ContentCopy& c) {
         // Replaces only x and keeps the shipped y, which is why the expected phrase stops after
         // the comma.
         c.edit("Scene/game.json", R"("position": \[[-0-9.e]+,)", R"("position": [1e30,)");
     },
     "Scene/game.json", "lies at (1e+30, "},
    {"TemplateMassBeyondRange",
     [](const ContentCopy& c) {
         c.edit("Resources/Squid/squid.json", R"("mass": [0-9.]+)", R"("mass": 1e30)");
     },
     "Resources/Squid/squid.json", "member \"mass\" must be within -1000000 to 1000000"},
    // Every controller would be there twice, and the second would start half-bound.
    {"SceneObjectsTwice",
     [](const ContentCopy& c) {
         nlohmann::json scene = nlohmann::json::parse(c.read("Scene/game.json"));
         nlohmann::json& objects = scene["objects"];
         // A copy, because appending to the array while looping over it would invalidate the
         // loop's iterators.
         const nlohmann::json once = objects;
         for (const auto& o : once) objects.push_back(o);
         c.write("Scene/game.json", scene.dump());
     },
     "Scene/game.json", "the scene has 2 GameManager objects; the game runs one"},
    {"SceneWithoutZones",
     [](const ContentCopy& c) {
         // Renames the reference, not the object, so the scene stays valid JSON but points to a
         // name it does not have.
         c.edit("Scene/game.json", R"("zoneListObj": "ZoneList")", R"("zoneListObj": "NoZones")");
     },
     "Scene/game.json", "no zone list \"NoZones\""},
    {"SquidTemplateMissing", [](const ContentCopy& c) { c.remove("Resources/Squid/squid.json"); },
     "Resources/Squid/squid.json", "missing"},
    {"SquidTemplateWithoutController",
     [](const ContentCopy& c) {
         c.edit("Resources/Squid/squid.json", R"("type": "SquidInGame")", R"("type": "Body")");
     },
     "Resources/Squid/squid.json", "no squid controller"},
    {"LegUnitTemplateMissing",
     [](const ContentCopy& c) { c.remove("Resources/Squid/long_unit.json"); },
     "Resources/Squid/long_unit.json", "missing"},
    {"FishTemplateMissing", [](const ContentCopy& c) { c.remove("Resources/Fish/plankton.json"); },
     "Resources/Fish/plankton.json", "missing"},
    {"CoinTemplateMissing", [](const ContentCopy& c) { c.remove("Resources/Eatable/coin.json"); },
     "Resources/Eatable/coin.json", "missing"},
    {"MistypedTemplateField",
     [](const ContentCopy& c) {
         c.edit("Resources/Fish/tuna.json", R"("sortingOrder": [0-9-]+)",
                R"("sortingOrder": "front")");
     },
     "Resources/Fish/tuna.json", "member \"sortingOrder\" must be a whole number"},
    {"TemplateMemberTwice",
     [](const ContentCopy& c) {
         // Puts a second name in front of the members, so the case relies on the template having
         // one of its own.
         c.edit("Resources/Env/bg_bubble.json", R"(^\{)", R"({"name": "one",)");
     },
     "Resources/Env/bg_bubble.json", "appears twice"},
};

INSTANTIATE_TEST_SUITE_P(Content, BrokenContentStopsTheGame, testing::ValuesIn(kBrokenContent),
                         [](const testing::TestParamInfo<BrokenContent>& c) {
                             return std::string(c.param.name);
                         });

TEST(Content, AnUntouchedCopyStartsAndPlays) {
    ContentCopy copy;
    app::GameHost host(optionsFor(copy));
    // Fatal, since the steps below need a running game.
    ASSERT_TRUE(host.start()) << host.error();
    host.advance(2.0f);
    EXPECT_TRUE(host.error().empty()) << host.error();
    core::GameManager* gm = host.gameManager();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->isInit()) << gm->startupError;
    EXPECT_NE(gm->getSquidInGame(), nullptr);
    host.quit();
}
