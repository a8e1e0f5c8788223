/*
 * Checks that services created without a path place their files in the folder given to
 * setDataFolder.
 */
#include "adapters/paths.hpp"

#include <gtest/gtest.h>

#include "adapters/analytics.hpp"
#include "adapters/notifications.hpp"
#include "adapters/preferences.hpp"
#include "adapters/save_store.hpp"
#include "test_support.hpp"

namespace adapters {
namespace {

// Every service keeps its file in the one data folder unless told otherwise.
TEST(PathsTest, ServicesUseTheDataFolder) {
    const testing::TempFolder folder;
    setDataFolder(folder / "save");
    EXPECT_EQ(dataFolder(), folder / "save");

    EXPECT_EQ(SaveStore().file(), folder / "save" / "encSaveData.es3");
    // The folder exists by now although the test itself did not create it.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "save"));
    EXPECT_EQ(Preferences().file(), folder / "save" / kPreferencesFileName);
    EXPECT_EQ(FileNotificationService().file(), folder / "save" / kNotificationsFileName);
    EXPECT_EQ(Analytics().file(), folder / "save" / kAnalyticsFileName);

    // The setting belongs to the whole process, so it is undone to keep later tests out of this
    // temporary folder.
    resetDataFolder();
    EXPECT_NE(dataFolder(), folder / "save");
}

}  // namespace
}  // namespace adapters
