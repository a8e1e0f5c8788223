#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "adapters/save_store.hpp"
#include "ui_fixture.hpp"

namespace fs = std::filesystem;

namespace {

class SaveFailure : public test_support::ShippedUi {
  protected:
    // Saves, waits for the background write, and lets the once-a-second check see it.
    void saveAndLook() {
        gm->saveData();
        gm->waitForSave();
        host->advance(1.1f);
    }
    // A folder at the temporary file's name stops every write, as a full disk does.
    fs::path blocker() const { return saveDir / "encSaveData.es3.tmp"; }
};

}  // namespace

TEST_F(SaveFailure, IsToldOnceAndTheNextSavesTryAgain) {
    const std::string told =
        "Could not save your progress. Free some space; the game keeps trying.";
    fs::create_directory(blocker());
    saveAndLook();
    EXPECT_TRUE(isOpen("confirm_layer/msg"));
    EXPECT_EQ(textAt("confirm_layer/msg/text"), told);
    host->advance(2.5f);
    ASSERT_FALSE(isOpen("confirm_layer/msg"));
    saveAndLook();
    EXPECT_FALSE(isOpen("confirm_layer/msg")) << "the same failure is told once";

    fs::remove(blocker());
    saveAndLook();
    EXPECT_FALSE(isOpen("confirm_layer/msg"));
    EXPECT_EQ(
        adapters::readSaveFile(saveDir / "encSaveData.es3", adapters::kDefaultSavePassword).status,
        adapters::SaveFileText::Status::ok);

    // After a save that went through, a new failure is worth telling again.
    fs::create_directory(blocker());
    saveAndLook();
    EXPECT_TRUE(isOpen("confirm_layer/msg"));
}
