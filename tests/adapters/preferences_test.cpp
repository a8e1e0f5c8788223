/*
 * Tests a typed key-value store that writes its file on every change. Most checks open a second
 * Preferences on the same path, which sees just what has reached the disk, and compare it with
 * what the first one holds in memory. The failure tests put damaged content or a folder in the way
 * and check that reads give defaults and that a refused write alters neither memory nor file.
 */
#include "adapters/preferences.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "test_support.hpp"

namespace adapters {
namespace {

using testing::readBytes;
using testing::TempFolder;

TEST(PreferencesTest, EveryWriteIsInTheFileAtOnce) {
    const TempFolder folder;
    const auto file = folder / "preferences.json";
    {
        Preferences preferences(file);
        EXPECT_TRUE(preferences.setInt("config_bgm", 0));
        EXPECT_TRUE(preferences.setFloat("log_acc_time_1_2", 12.75f));
        EXPECT_TRUE(preferences.setString("is_review_done", "T"));
        EXPECT_TRUE(preferences.setString("quit_time", "1/5/2024 9:30:00 PM"));
        EXPECT_TRUE(preferences.deleteKey("quit_time"));
        // No destructor or flush needed: a second store reads it while the first lives.
        const Preferences reader(file);
        EXPECT_EQ(reader.getInt("config_bgm", 1), 0);
        // An exact comparison works because 12.75 has an exact binary form.
        EXPECT_EQ(reader.getFloat("log_acc_time_1_2"), 12.75f);
        EXPECT_EQ(reader.getString("is_review_done", "F"), "T");
        EXPECT_FALSE(reader.hasKey("quit_time"));
    }
    Preferences reopened(file);
    EXPECT_EQ(reopened.getInt("config_bgm", 1), 0);
    // Absent keys and keys of another type read as their defaults.
    EXPECT_EQ(reopened.getInt("config_effect", 1), 1);
    EXPECT_EQ(reopened.getInt("is_review_done", 7), 7);
    EXPECT_EQ(reopened.getString("config_bgm", "x"), "x");
    // No conversion between number types takes place: the key holds the int 0, and the float read
    // still gives its default of 2.5.
    EXPECT_EQ(reopened.getFloat("config_bgm", 2.5f), 2.5f);

    EXPECT_TRUE(reopened.deleteAll());
    EXPECT_FALSE(Preferences(file).hasKey("config_bgm"));
}

TEST(PreferencesTest, ADamagedFileGivesDefaultsAndIsKeptAside) {
    const TempFolder folder;
    const auto file = folder / "preferences.json";
    // The JSON breaks off after a key, as in a file that was cut short, so it cannot be parsed.
    testing::writeBytes(file,
                        R"({"format":"squid-preferences","version":1,"entries":{"config_bgm":)");

    Preferences preferences(file);
    EXPECT_EQ(preferences.getInt("config_bgm", 1), 1);
    // ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(preferences.damagedCopy().has_value());
    EXPECT_EQ(readBytes(*preferences.damagedCopy()),
              R"({"format":"squid-preferences","version":1,"entries":{"config_bgm":)");

    // After the damage the store must be usable again, and the new value must be readable by a
    // fresh store.
    EXPECT_TRUE(preferences.setInt("config_bgm", 0));
    EXPECT_EQ(Preferences(file).getInt("config_bgm", 1), 0);
}

TEST(PreferencesTest, AFolderInPlaceOfTheFileGivesDefaultsAndIsNeverWritten) {
    const TempFolder folder;
    const auto file = folder / "preferences.json";
    std::filesystem::create_directory(file);

    Preferences preferences(file);
    EXPECT_EQ(preferences.getInt("config_bgm", 1), 1);
    // A folder is not damaged content, so nothing is moved aside; it stays in place, and writes
    // are refused.
    EXPECT_FALSE(preferences.damagedCopy().has_value());
    EXPECT_FALSE(preferences.setInt("config_bgm", 0));
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST(PreferencesTest, AFailedWriteChangesNothing) {
    const TempFolder folder;
    const auto file = folder / "preferences.json";
    Preferences preferences(file);
    ASSERT_TRUE(preferences.setInt("config_battery", 1));
    // The store writes to a ".tmp" file beside the real one first. A folder of that name blocks
    // this step and leaves the real file untouched.
    std::filesystem::create_directory(folder / "preferences.json.tmp");  // the write cannot start

    EXPECT_FALSE(preferences.setInt("config_battery", 0));
    EXPECT_FALSE(preferences.deleteAll());
    EXPECT_FALSE(preferences.setString("quit_time", "bad \xff byte"));
    // The refused calls must not show in memory either, or the running game and the next start
    // would disagree about the value.
    EXPECT_EQ(preferences.getInt("config_battery"), 1);
    EXPECT_EQ(Preferences(file).getInt("config_battery"), 1);
}

// A key set to what it holds already is not written again (a level-up sets several of
// them in the middle of play); any other value, or the same number as another type, is.
TEST(PreferencesTest, OnlyAChangedValueIsWritten) {
    struct Case {
        const char* name;
        // Makes the one change under test and returns what the setter returned.
        std::function<bool(Preferences&)> set;
        // Whether that change has to bring the file back.
        bool written;
    };
    const Case cases[] = {
        {"the same int", [](Preferences& p) { return p.setInt("config_bgm", 0); }, false},
        {"the same float", [](Preferences& p) { return p.setFloat("log_acc_time_1_2", 0.0f); },
         false},
        {"the same text", [](Preferences& p) { return p.setString("is_review_done", "T"); }, false},
        {"another int", [](Preferences& p) { return p.setInt("config_bgm", 1); }, true},
        {"another float", [](Preferences& p) { return p.setFloat("log_acc_time_1_2", 0.5f); },
         true},
        {"the int's zero as a float", [](Preferences& p) { return p.setFloat("config_bgm", 0.0f); },
         true},
        {"a new key", [](Preferences& p) { return p.setInt("config_effect", 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case, so that no case sees values set by another.
        const TempFolder folder;
        const auto file = folder / "preferences.json";
        Preferences preferences(file);
        ASSERT_TRUE(preferences.setInt("config_bgm", 0));
        ASSERT_TRUE(preferences.setFloat("log_acc_time_1_2", 0.0f));
        ASSERT_TRUE(preferences.setString("is_review_done", "T"));
        std::filesystem::remove(file);  // whatever writes the store again brings it back

        // An unchanged value counts as success too, although nothing is written for it. In the
        // case of the int's zero set as a float the number is equal but the type differs, so that
        // one has to be written.
        EXPECT_TRUE(c.set(preferences));
        EXPECT_EQ(std::filesystem::exists(file), c.written);
    }
}

}  // namespace
}  // namespace adapters
