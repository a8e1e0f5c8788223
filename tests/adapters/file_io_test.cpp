/*
 * Checks the file helpers, the save store's clean-up and the log file's permissions against a real
 * file system. The cases depend on POSIX behaviour: symbolic links, device files, permission bits
 * and the system's own error texts. Each test builds its starting state in a temporary folder,
 * then looks at both the result returned and what is left on disk.
 */
#include "adapters/file_io.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
    struct Case {
        const char* name;
        FileRead::Status status;
        const char* bytes;
    };
    // A link is followed to its file. The path "file/below" runs through a regular file, which the
    // system reports differently from an absent name, so it counts as failed, not missing.
    for (const Case& c :
         {Case{"file", FileRead::Status::ok, "bytes"}, Case{"link", FileRead::Status::ok, "bytes"},
          Case{"folder", FileRead::Status::failed, ""},
          Case{"absent", FileRead::Status::missing, ""},
          Case{"file/below", FileRead::Status::failed, ""}}) {
        const FileRead read = readWholeFile(folder / c.name);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.bytes, c.bytes) << c.name;
        // The problem text is filled exactly when the status is failed; a missing file has none.
        EXPECT_EQ(read.problem.empty(), c.status != FileRead::Status::failed) << c.name;
    }
    EXPECT_EQ(readWholeFile(folder / "folder").problem, "not a regular file");
    // A device opens and reads as empty, so without the check for a regular file it would pass for
    // an empty one.
    EXPECT_EQ(readWholeFile("/dev/null").status, FileRead::Status::failed);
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
