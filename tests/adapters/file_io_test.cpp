#include "adapters/file_io.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include <filesystem>

#include "adapters/save_store.hpp"
#include "engine/log.hpp"
#include "test_support.hpp"

namespace adapters {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

TEST(FileIo, OnlyARegularFileReadsAndOnlyAnAbsentOneIsMissing) {
    const TempFolder folder;
    writeBytes(folder / "file", "bytes");
    fs::create_directory(folder / "folder");
    fs::create_symlink(folder / "file", folder / "link");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        Links links;
        FileRead::Status status;
        const char* bytes;
    };
    for (const Case& c : {Case{"file", Links::refuse, FileRead::Status::ok, "bytes"},
                          Case{"link", Links::follow, FileRead::Status::ok, "bytes"},
                          Case{"link", Links::refuse, FileRead::Status::failed, ""},
                          Case{"folder", Links::refuse, FileRead::Status::failed, ""},
                          // No writer ever comes: it must not wait for one.
                          Case{"fifo", Links::follow, FileRead::Status::failed, ""},
                          Case{"absent", Links::refuse, FileRead::Status::missing, ""},
                          Case{"file/below", Links::refuse, FileRead::Status::failed, ""}}) {
        const FileRead read = readWholeFile(folder / c.name, c.links);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.bytes, c.bytes) << c.name;
        EXPECT_EQ(read.problem.empty(), c.status != FileRead::Status::failed) << c.name;
    }
    EXPECT_EQ(readWholeFile(folder / "folder").problem, "not a regular file");
    EXPECT_EQ(readWholeFile("/dev/null").status, FileRead::Status::failed);
}

// The temporary name is cleared and made anew: a link there is removed, not written
// through, a FIFO does not block the write, and the file comes out for the owner only.
TEST(FileIo, AReplaceMakesItsTemporaryFileAnew) {
    const TempFolder folder;
    writeBytes(folder / "outside", "not ours");
    const fs::path file = folder / "prefs.json";
    const mode_t oldMask = ::umask(0);
    fs::create_symlink(folder / "outside", temporaryFileFor(file));
    EXPECT_TRUE(writeFileAtomic(file, "one"));
    ASSERT_EQ(::mkfifo(temporaryFileFor(file).c_str(), 0600), 0);
    EXPECT_TRUE(writeFileAtomic(file, "two"));
    ::umask(oldMask);
    EXPECT_EQ(readBytes(folder / "outside"), "not ours");
    EXPECT_EQ(readBytes(file), "two");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporaryFileFor(file))));
}

TEST(FileIo, AReplaceKeepsTheFileItReplaces) {
    const TempFolder folder;
    const fs::path file = folder / "save";
    const fs::path previous = folder / "save.previous";
    EXPECT_TRUE(writeFileAtomicKeepingPrevious(file, "one", previous));
    EXPECT_FALSE(fs::exists(previous));  // nothing was there to keep
    EXPECT_TRUE(writeFileAtomicKeepingPrevious(file, "two", previous));
    EXPECT_TRUE(writeFileAtomicKeepingPrevious(file, "three", previous));
    EXPECT_EQ(readBytes(file), "three");
    EXPECT_EQ(readBytes(previous), "two");
    EXPECT_EQ(fs::hard_link_count(file), 1u);  // the two are separate files
}

// However many copies one second kept aside, the next one never lands on an earlier one.
TEST(FileIo, KeepingAsideNeverOverwritesAnEarlierCopy) {
    const TempFolder folder;
    const fs::path file = folder / "notifications.json";
    std::vector<fs::path> kept;
    for (int i = 0; i < 1002; ++i) {
        writeBytes(file, std::to_string(i));
        const auto aside = keepAside(file);
        ASSERT_TRUE(aside) << i;
        kept.push_back(*aside);
    }
    for (int i = 0; i < 1002; ++i) EXPECT_EQ(readBytes(kept[i]), std::to_string(i));
}

TEST(FileIo, AFailedReplaceSaysWhyAndLeavesNoTemporaryFile) {
    const TempFolder folder;
    fs::create_directory(folder / "save");
    // The target is a folder with something in it, which a file cannot replace.
    writeBytes(folder / "save" / "inside", "kept");
    const testing::LogCapture log;
    EXPECT_FALSE(writeFileAtomic(folder / "save", "new"));
    EXPECT_NE(log.text().find("Is a directory"), std::string::npos) << log.text();
    EXPECT_FALSE(fs::exists(temporaryFileFor(folder / "save")));
    EXPECT_EQ(readBytes(folder / "save" / "inside"), "kept");
}

TEST(FileIo, AStaleTemporaryFileIsRemovedWhenTheStoreOpens) {
    const TempFolder folder;
    const fs::path file = folder / "encSaveData.es3";
    {
        SaveStore store({file});
        store.open();
        store.putInt("attendance_day", 3);
        ASSERT_TRUE(store.save());
    }
    writeBytes(temporaryFileFor(file), std::string(4096, 'x'));
    SaveStore store({file});
    // The result and the value below show that the save itself was read, not the 4096 bytes beside
    // it.
    EXPECT_EQ(store.open(), SaveStore::OpenResult::loaded);
    EXPECT_FALSE(fs::exists(temporaryFileFor(file)));
    EXPECT_EQ(store.loadInt("attendance_day"), 3);

    // A folder of that name is not ours to remove.
    fs::create_directory(temporaryFileFor(file));
    store.open();
    EXPECT_TRUE(fs::is_directory(temporaryFileFor(file)));
}

// The log, like the save and the preferences, is for the device's owner only, whether it
// is new or left by an earlier run with wider permissions.
TEST(FileIo, TheLogFileIsReadableByItsOwnerOnly) {
    const TempFolder folder;
    fs::create_directory(folder / "old");
    writeBytes(folder / "old" / "squid.log", "earlier run\n");
    fs::permissions(folder / "old" / "squid.log", fs::perms(0644));
    // The first folder does not exist yet, so initLog has to create it; the second holds a log
    // with mode 0644.
    for (const fs::path& at : {folder / "new", folder / "old"}) {
        engine::initLog(at, true);
        engine::log().info("a line");
        struct stat info {};
        ASSERT_EQ(::stat((at / "squid.log").c_str(), &info), 0) << at;
        // The mask drops the file type bits that st_mode also carries.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << at;
    }
    // Searching backwards from position 0 can match just at the start, so this checks that the old
    // text was appended to, not overwritten.
    EXPECT_EQ(readBytes(folder / "old" / "squid.log").rfind("earlier run\n", 0), 0u);
}

}  // namespace
}  // namespace adapters
