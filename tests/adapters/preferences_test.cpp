#include "adapters/preferences.hpp"

#include <gtest/gtest.h>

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
    EXPECT_EQ(reopened.getFloat("config_bgm", 2.5f), 2.5f);

    EXPECT_TRUE(reopened.deleteAll());
    EXPECT_FALSE(Preferences(file).hasKey("config_bgm"));
}

TEST(PreferencesTest, ADamagedFileGivesDefaultsAndIsKeptAside) {
    const TempFolder folder;
    const auto file = folder / "preferences.json";
    testing::writeBytes(file,
                        R"({"format":"squid-preferences","version":1,"entries":{"config_bgm":)");

    Preferences preferences(file);
    EXPECT_EQ(preferences.getInt("config_bgm", 1), 1);
    ASSERT_TRUE(preferences.damagedCopy().has_value());
    EXPECT_EQ(readBytes(*preferences.damagedCopy()),
              R"({"format":"squid-preferences","version":1,"entries":{"config_bgm":)");

    EXPECT_TRUE(preferences.setInt("config_bgm", 0));
    EXPECT_EQ(Preferences(file).getInt("config_bgm", 1), 0);
}

TEST(PreferencesTest, AFolderInPlaceOfTheFileGivesDefaultsAndIsNeverWritten) {
    const TempFolder folder;
    const auto file = folder / "preferences.json";
    std::filesystem::create_directory(file);

    Preferences preferences(file);
    EXPECT_EQ(preferences.getInt("config_bgm", 1), 1);
    EXPECT_FALSE(preferences.damagedCopy().has_value());
    EXPECT_FALSE(preferences.setInt("config_bgm", 0));
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST(PreferencesTest, AFailedWriteChangesNothing) {
    const TempFolder folder;
    const auto file = folder / "preferences.json";
    Preferences preferences(file);
    ASSERT_TRUE(preferences.setInt("config_battery", 1));
    std::filesystem::create_directory(folder / "preferences.json.tmp");  // the write cannot start

    EXPECT_FALSE(preferences.setInt("config_battery", 0));
    EXPECT_FALSE(preferences.deleteAll());
    EXPECT_FALSE(preferences.setString("quit_time", "bad \xff byte"));
    EXPECT_EQ(preferences.getInt("config_battery"), 1);
    EXPECT_EQ(Preferences(file).getInt("config_battery"), 1);
}

}  // namespace
}  // namespace adapters
