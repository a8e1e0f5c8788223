/*
 * Exercises the save store on real files in a temporary folder: typed values, encryption, damaged
 * files, fallback to the previous save, interrupted writes and background saves. A store is
 * opened, changed in memory and then saved; what reached the disk is judged by opening a second
 * store or by reading the raw bytes. The file is an IV followed by AES-128-CBC ciphertext of a
 * JSON text, with a key derived from the password and that IV. Saving is refused before open and
 * again after deleteFile until the store is reopened, and several tests rest on that order.
 */
#include "adapters/save_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "adapters/file_io.hpp"
#include "adapters/save_envelope.hpp"
#include "test_support.hpp"

namespace adapters {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Writes the high half of each byte first: 0x5a gives '5' from 0x5a >> 4 and 'a' from 0x5a & 15.
// The bytes must be unsigned, or a value from 0x80 up could give a negative index.
std::string hex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 15];
    }
    return text;
}

class SaveStoreTest : public ::testing::Test {
  protected:
    // Names just the file and leaves the password at its default, which is why the tests can open
    // the raw bytes with kDefaultSavePassword.
    SaveSettings settings() const { return {folder / "encSaveData.es3"}; }

    // A store with a few entries of every type, saved.
    void writeSample() {
        // Opens first, since save refuses otherwise. The values are chosen to strain the format:
        // quotes and non-ASCII letters in the string, and the extreme ends of both integer types.
        // A failed ASSERT leaves just this helper, and the calling test runs on.
        SaveStore store(settings());
        store.open();
        ASSERT_TRUE(
            store.putString("squid_generation", R"({"current_level":7,"name":"Kalmár ü"})"));
        store.putInt("attendance_day", std::numeric_limits<std::int32_t>::min());
        store.putLong("play_seconds", std::numeric_limits<std::int64_t>::max());
        ASSERT_TRUE(store.save());
    }

    TempFolder folder;
};

TEST_F(SaveStoreTest, ValuesOfEveryTypeSurviveAReopen) {
    writeSample();
    SaveStore store(settings());
    ASSERT_EQ(store.open(), SaveStore::OpenResult::loaded);
    EXPECT_EQ(store.loadString("squid_generation"), R"({"current_level":7,"name":"Kalmár ü"})");
    EXPECT_EQ(store.loadInt("attendance_day"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.loadLong("play_seconds"), std::numeric_limits<std::int64_t>::max());
    // Absent keys and other types give the defaults; an int widens to a long.
    EXPECT_EQ(store.loadString("nothing"), std::nullopt);
    // The key exists but holds a string, so the caller's default comes back instead of a
    // conversion.
    EXPECT_EQ(store.loadInt("squid_generation", 5), 5);
    // A long is not narrowed either: the stored value does not fit an int, so the result is the
    // default 0 and not a cut-off number.
    EXPECT_EQ(store.loadInt("play_seconds"), 0);
    EXPECT_EQ(store.loadLong("attendance_day"), std::numeric_limits<std::int32_t>::min());
}

TEST_F(SaveStoreTest, NothingReachesTheFileBeforeSave) {
    writeSample();
    SaveStore store(settings());
    store.open();
    store.putInt("attendance_day", 3);
    EXPECT_TRUE(store.remove("squid_generation"));
    // The second removal reports false because the entry has already gone from memory.
    EXPECT_FALSE(store.remove("squid_generation"));
    EXPECT_FALSE(store.exists("squid_generation"));

    // Reads the file while the first store still holds its unsaved changes, so it must see the
    // sample as saved: the string present and the day at its minimum, not 3.
    SaveStore other(settings());
    other.open();
    EXPECT_TRUE(other.exists("squid_generation"));
    EXPECT_EQ(other.loadInt("attendance_day"), std::numeric_limits<std::int32_t>::min());
}

TEST_F(SaveStoreTest, EachWriteDrawsAFreshIv) {
    SaveStore store(settings());
    store.open();
    store.putInt("attendance_day", 1);
    ASSERT_TRUE(store.save());
    const std::string first = readBytes(store.file());
    // Saves again with nothing changed, so any difference between the two files comes from the
    // encryption and not from the entries.
    ASSERT_TRUE(store.save());
    const std::string second = readBytes(store.file());
    // The IV is stored in front of the ciphertext. Because it also goes into the key, a new one
    // changes the whole file, while both files still decrypt to the same text.
    EXPECT_NE(first.substr(0, envelope::kIvSize), second.substr(0, envelope::kIvSize));
    EXPECT_NE(first, second);
    EXPECT_EQ(envelope::open(first, kDefaultSavePassword),
              envelope::open(second, kDefaultSavePassword));
}

// The envelope must match what other tools make of the same description: the openssl
// command line with the key derived from the password and the IV.
TEST_F(SaveStoreTest, EnvelopeAgreesWithTheOpensslCommandLine) {
    // Fixed, so that both sides work from the same input; the store itself draws a new IV for each
    // write.
    const envelope::Iv iv{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                          0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    const envelope::Key key = envelope::deriveKey(kDefaultSavePassword, iv);
    const std::string keyHex = hex(key.data(), key.size());
    const std::string ivHex = hex(iv.data(), iv.size());

    // An independent derivation, where this openssl has the kdf command.
    const testing::CommandResult kdf =
        testing::runCommand("openssl kdf -keylen 16 -kdfopt digest:SHA1 -kdfopt 'pass:" +
                            std::string(kDefaultSavePassword) + "' -kdfopt hexsalt:" + ivHex +
                            " -kdfopt iter:100 PBKDF2 2>/dev/null");
    // An openssl without the kdf command returns a failure, and this comparison is skipped. The
    // rest of the test still checks the derived key by using it to encrypt and decrypt.
    if (kdf.status == 0) {
        std::string derived = kdf.output;
        // The tool may print the key as capital hex pairs with colons and a line end; dropping
        // those and lowering the letters turns "AB:CD" into "abcd", the form hex() writes.
        std::erase_if(derived, [](char c) { return c == ':' || c == '\n'; });
        std::transform(derived.begin(), derived.end(), derived.begin(), ::tolower);
        EXPECT_EQ(derived, keyHex);
    }

    // openssl encrypts, the store reads.
    const std::string plain = R"({"format":"squid-save","version":1,"entries":{)"
                              R"("attendance_day":{"type":"int","value":4},)"
                              R"("last_access_time":{"type":"string","value":"2024-05-01"}}})";
    writeBytes(folder / "plain.json", plain);
    const std::string encrypt = "openssl enc -aes-128-cbc -K " + keyHex + " -iv " + ivHex +
                                " -in " + (folder / "plain.json").string() + " -out " +
                                (folder / "cipher.bin").string();
    ASSERT_EQ(testing::runCommand(encrypt).status, 0);
    // With the key and IV given as arguments, openssl writes bare ciphertext, so the IV has to be
    // put in front to make a file the store can read.
    writeBytes(settings().file, std::string(reinterpret_cast<const char*>(iv.data()), iv.size()) +
                                    readBytes(folder / "cipher.bin"));
    SaveStore store(settings());
    ASSERT_EQ(store.open(), SaveStore::OpenResult::loaded);
    EXPECT_EQ(store.loadInt("attendance_day"), 4);
    EXPECT_EQ(store.loadString("last_access_time"), "2024-05-01");

    // The store writes, openssl reads.
    store.putInt("attendance_day", 5);
    ASSERT_TRUE(store.save());
    const std::string file = readBytes(store.file());
    // The save above drew its own IV, so the one used earlier no longer fits. It is read back from
    // the front of the file, and the key is derived again from it.
    const envelope::Iv fileIv = [&] {
        envelope::Iv result{};
        std::copy_n(reinterpret_cast<const unsigned char*>(file.data()), result.size(),
                    result.begin());
        return result;
    }();
    const envelope::Key fileKey = envelope::deriveKey(kDefaultSavePassword, fileIv);
    // openssl must get the ciphertext alone; with the IV left in front, it would be decrypted as
    // if it were the first block.
    writeBytes(folder / "cipher.bin", file.substr(envelope::kIvSize));
    const testing::CommandResult decrypted = testing::runCommand(
        "openssl enc -d -aes-128-cbc -K " + hex(fileKey.data(), fileKey.size()) + " -iv " +
        hex(fileIv.data(), fileIv.size()) + " -in " + (folder / "cipher.bin").string());
    ASSERT_EQ(decrypted.status, 0);
    // Compares the whole text byte for byte, so padding left over or cut short would show as well.
    EXPECT_EQ(decrypted.output, store.getSaveFileJsonString());
    EXPECT_NE(decrypted.output.find(R"("attendance_day":{"type":"int","value":5})"),
              std::string::npos);
}

struct DamageCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Turns a good file (bytes of a sample save) into the damaged one.
    std::function<std::string(const std::string& good)> damage;
};

class DamagedSaveTest : public SaveStoreTest, public ::testing::WithParamInterface<DamageCase> {};

// The sample is saved once, so there is no earlier save to fall back on and open reports damaged,
// not restored. The store must then be empty but usable, with the bad bytes moved to a copy beside
// the original path.
TEST_P(DamagedSaveTest, OpensEmptyKeepsTheFileAsideAndLosesNothingElse) {
    writeSample();
    const std::string damaged = GetParam().damage(readBytes(settings().file));
    writeBytes(settings().file, damaged);
    // A neighbour in the same folder, there to show that setting the damaged file aside touches
    // nothing else.
    writeBytes(folder / "preferences.json", "other file");

    SaveStore store(settings());
    EXPECT_EQ(store.open(), SaveStore::OpenResult::damaged);
    EXPECT_TRUE(store.entries().empty());
    ASSERT_TRUE(store.damagedCopy().has_value());
    // rfind with position 0 looks only at the start of the name, so this is a test for a prefix;
    // what follows it is left open.
    EXPECT_EQ(store.damagedCopy()->filename().string().rfind("encSaveData.es3.damaged-", 0), 0u);
    EXPECT_EQ(readBytes(*store.damagedCopy()), damaged);
    EXPECT_FALSE(std::filesystem::exists(settings().file));
    EXPECT_EQ(readBytes(folder / "preferences.json"), "other file");

    // Play goes on with a new file; the damaged one stays as it was.
    store.putInt("attendance_day", 1);
    // Opening counts as done even when the file was damaged, so this save is accepted and makes a
    // new file at the old path.
    ASSERT_TRUE(store.save());
    SaveStore reopened(settings());
    EXPECT_EQ(reopened.open(), SaveStore::OpenResult::loaded);
    EXPECT_EQ(reopened.loadInt("attendance_day"), 1);
    EXPECT_EQ(readBytes(*store.damagedCopy()), damaged);
}

// XOR with a nonzero value changes the byte whatever it was. The text is taken by value, so the
// caller's copy stays good; the position must lie inside it.
std::string flipByteAt(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
    return bytes;
}

// Covers damage to the file's length, to single bytes and to the text inside a valid envelope.
// Cutting 5 bytes breaks a 16-byte block, while size / 32 * 16 halves the file at a block
// boundary: 112 bytes become 48. The flips hit the IV, the middle and the last byte. The cases
// that seal a text again decrypt or parse to some point, so each reaches a later check than a cut
// file does. The names at the end turn into test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSaveTest,
    ::testing::Values(
        DamageCase{"empty", [](const std::string&) { return std::string(); }},
        DamageCase{"shorterThanAnIv", [](const std::string& good) { return good.substr(0, 10); }},
        DamageCase{"truncatedMidBlock",
                   [](const std::string& good) { return good.substr(0, good.size() - 5); }},
        DamageCase{"truncatedAtABlock",
                   [](const std::string& good) { return good.substr(0, good.size() / 32 * 16); }},
        DamageCase{"flippedIvByte", [](const std::string& good) { return flipByteAt(good, 0); }},
        DamageCase{"flippedMiddleByte",
                   [](const std::string& good) { return flipByteAt(good, good.size() / 2); }},
        DamageCase{"flippedLastByte",
                   [](const std::string& good) { return flipByteAt(good, good.size() - 1); }},
        DamageCase{"wrongPassword",
                   [](const std::string& good) {
                       // Seals the sample's own text again, so the password is the only thing
                       // wrong with the file.
                       return *envelope::seal(*envelope::open(good, kDefaultSavePassword),
                                              "not the password");
                   }},
        DamageCase{
            "notJsonInside",
            [](const std::string&) { return *envelope::seal("squid", kDefaultSavePassword); }},
        // A second "entries" would have replaced the first's progress with nothing.
        DamageCase{"entriesTwice",
                   [](const std::string& good) {
                       std::string text = *envelope::open(good, kDefaultSavePassword);
                       // Inserts before the final closing brace, so the text stays valid JSON and
                       // differs only by the repeated name, with an empty object as its second
                       // value.
                       text.insert(text.size() - 1, R"(,"entries":{})");
                       return *envelope::seal(text, kDefaultSavePassword);
                   }},
        DamageCase{"jsonButNoSaveInside",
                   [](const std::string&) {
                       // Decrypts and parses, but has none of the fields a save carries, so it
                       // must not pass as a save without entries.
                       return *envelope::seal(R"({"a":1})", kDefaultSavePassword);
                   }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Each save keeps the one it replaces; a file damaged after it was written costs only the
// progress since the save before it, and never becomes the fallback itself.
TEST_F(SaveStoreTest, ADamagedFileStartsFromThePreviousSave) {
    const std::filesystem::path previous = previousSaveFor(settings().file);
    {
        SaveStore store(settings());
        store.open();
        // Days 1 and 3 are saved on the spot and day 2 in the background, so both ways of saving
        // must keep the file they replace. At the end the file holds day 3 and the previous save
        // day 2.
        for (int day = 1; day <= 3; ++day) {
            store.putInt("attendance_day", day);
            ASSERT_TRUE(day % 2 ? store.save() : store.saveInBackground());
        }
    }
    // Read after the block, when the store has ended and no background write is still pending.
    const std::string good = readBytes(previous);
    // Byte 40 lies behind the 16-byte IV, in the second block of the ciphertext.
    writeBytes(settings().file, flipByteAt(readBytes(settings().file), 40));

    const testing::LogCapture log;
    SaveStore store(settings());
    EXPECT_EQ(store.open(), SaveStore::OpenResult::restored);
    EXPECT_EQ(store.loadInt("attendance_day"), 2);
    EXPECT_EQ(store.restoredFrom(), previous);
    ASSERT_TRUE(store.damagedCopy());
    EXPECT_NE(log.text().find("starting from the previous save"), std::string::npos) << log.text();

    // The next saves write on; the fallback stays the good file until a good one replaces it.
    store.putInt("attendance_day", 4);
    ASSERT_TRUE(store.save());
    // The damaged file was moved aside on opening, so this first save replaced nothing and the
    // fallback must still be the day 2 file, byte for byte.
    EXPECT_EQ(readBytes(previous), good);
    store.putInt("attendance_day", 5);
    ASSERT_TRUE(store.save());
    // The save of day 5 pushed day 4 into the fallback. Opening that path as a store of its own
    // shows it is a complete save.
    SaveStore older({previous});
    ASSERT_EQ(older.open(), SaveStore::OpenResult::loaded);
    EXPECT_EQ(older.loadInt("attendance_day"), 4);

    // A reset takes the fallback with it.
    EXPECT_TRUE(store.deleteFile());
    EXPECT_FALSE(std::filesystem::exists(previous));
    // Had the fallback survived the reset, this would report restored and bring back old progress.
    SaveStore reset(settings());
    EXPECT_EQ(reset.open(), SaveStore::OpenResult::fresh);
}

// Something that is not a regular file where the save should be is a refusal like an
// unreadable file: the store opens empty, logs it, and never saves over it.
TEST_F(SaveStoreTest, AFolderInPlaceOfTheFileOpensEmptyAndIsNeverWritten) {
    const testing::LogCapture log;
    std::filesystem::create_directory(settings().file);
    writeBytes(settings().file / "inside", "kept");

    SaveStore store(settings());
    EXPECT_EQ(store.open(), SaveStore::OpenResult::damaged);
    EXPECT_TRUE(store.entries().empty());
    store.putInt("attendance_day", 1);
    // Unlike after a damaged file, the save stays refused here, although the store has been
    // opened.
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(std::filesystem::is_directory(settings().file));
    EXPECT_EQ(readBytes(settings().file / "inside"), "kept");
    EXPECT_NE(log.text().find("not a regular file"), std::string::npos) << log.text();
    // The reading function calls this unreadable, while the store reports it to its caller as
    // damaged.
    EXPECT_EQ(readSaveFile(settings().file, kDefaultSavePassword).status,
              SaveFileText::Status::unreadable);
}

TEST_F(SaveStoreTest, AnInterruptedWriteLeavesTheOldFileReadable) {
    writeSample();
    const std::string before = readBytes(settings().file);

    // A crash between writing the temporary file and the rename leaves a partial one.
    writeBytes(temporaryFileFor(settings().file), before.substr(0, 20));
    SaveStore store(settings());
    ASSERT_EQ(store.open(), SaveStore::OpenResult::loaded);

    // A write that fails half-way (here: the temporary file cannot be made) is refused
    // and the old file stays.
    std::filesystem::remove(temporaryFileFor(settings().file));
    // A folder with the temporary file's name makes creating that file fail, which brings about a
    // write error without touching the real file.
    std::filesystem::create_directory(temporaryFileFor(settings().file));
    store.putInt("attendance_day", 6);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(readBytes(settings().file), before);
    EXPECT_EQ(store.loadInt("attendance_day"), 6);  // still in memory for the next try

    // Clears the obstacle, so the same store can save the value it kept in memory without being
    // opened or changed again.
    std::filesystem::remove(temporaryFileFor(settings().file));
    ASSERT_TRUE(store.save());
    SaveStore reopened(settings());
    reopened.open();
    EXPECT_EQ(reopened.loadInt("attendance_day"), 6);
}

// Changes are accepted in memory before open, but writing them would replace a file whose entries
// this store has not read: here the whole sample would give way to one number.
TEST_F(SaveStoreTest, SaveIsRefusedUntilOpened) {
    writeSample();
    const std::string before = readBytes(settings().file);
    SaveStore store(settings());
    store.putInt("attendance_day", 2);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(readBytes(settings().file), before);
}

// Two calls work on the file's text directly: getSaveFileJsonString reads it and saveJsonToFile
// replaces it, while the entries in memory stay as they were loaded.
TEST_F(SaveStoreTest, WholeFileTextGoesAroundTheMemoryCopy) {
    writeSample();
    SaveStore store(settings());
    store.open();
    const std::optional<std::string> text = store.getSaveFileJsonString();
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\"attendance_day\""), std::string::npos);

    const std::string imported =
        R"({"format":"squid-save","version":1,"entries":{"attendance_day":{"type":"int","value":9}}})";
    ASSERT_TRUE(store.saveJsonToFile(imported));
    // The text comes back exactly as given, so the import is stored without being laid out anew.
    EXPECT_EQ(store.getSaveFileJsonString(), imported);
    EXPECT_NE(store.loadString("squid_generation"), std::nullopt);  // memory untouched

    // Text the store could not read back is refused and the file stays.
    EXPECT_FALSE(store.saveJsonToFile("{\"attendance_day\": 9}"));
    EXPECT_FALSE(store.saveJsonToFile("not json"));
    EXPECT_EQ(store.getSaveFileJsonString(), imported);

    // The next save writes the memory copy over the imported file.
    ASSERT_TRUE(store.save());
    SaveStore reopened(settings());
    reopened.open();
    EXPECT_EQ(reopened.loadInt("attendance_day"), std::numeric_limits<std::int32_t>::min());
}

TEST_F(SaveStoreTest, DeleteFileRemovesTheFileAndTheMemoryCopy) {
    writeSample();
    SaveStore store(settings());
    store.open();
    EXPECT_TRUE(store.deleteFile());
    EXPECT_FALSE(std::filesystem::exists(settings().file));
    EXPECT_TRUE(store.entries().empty());
    SaveStore reopened(settings());
    EXPECT_EQ(reopened.open(), SaveStore::OpenResult::fresh);

    // Until it is opened again nothing can put the deleted entries back.
    store.putString("squid_generation", R"({"current_level":7})");
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(std::filesystem::exists(settings().file));
    EXPECT_EQ(store.open(), SaveStore::OpenResult::fresh);
    store.putInt("attendance_day", 1);
    EXPECT_TRUE(store.save());
}

TEST_F(SaveStoreTest, TextThatIsNotUtf8IsRefused) {
    SaveStore store(settings());
    store.open();
    // The byte E9 is "é" in Latin-1 and is not valid UTF-8 on its own. The refusal comes at the
    // put, so no entry is left that would make a later save fail.
    EXPECT_FALSE(store.putString("name", "caf\xe9"));
    EXPECT_FALSE(store.exists("name"));
    EXPECT_TRUE(store.putString("name", "café"));
}

TEST_F(SaveStoreTest, ThePasswordIsNeverWrittenOrLogged) {
    const testing::LogCapture log;
    const std::string password = "squid-secret-password";
    const SaveSettings custom{folder / "encSaveData.es3", password};
    {
        SaveStore store(custom);
        store.open();
        store.putString("note", "hello");
        ASSERT_TRUE(store.save());
        // A refused import is included because error paths are where a password could slip into a
        // message.
        EXPECT_FALSE(store.saveJsonToFile("not json"));
    }
    // Opened with the default password, the file reads as damaged and is kept aside.
    SaveStore other(settings());
    // Gives two more things to search: the copy set aside under the custom password and, after the
    // save below, a new file under the default one.
    EXPECT_EQ(other.open(), SaveStore::OpenResult::damaged);
    ASSERT_TRUE(other.save());

    for (const auto& [file, bytes] : testing::allFiles(folder.path())) {
        EXPECT_EQ(bytes.find(password), std::string::npos) << file;
        EXPECT_EQ(bytes.find(kDefaultSavePassword), std::string::npos) << file;
    }
    // With an empty log the two searches after it would pass without proving anything.
    EXPECT_FALSE(log.text().empty());
    EXPECT_EQ(log.text().find(password), std::string::npos);
    EXPECT_EQ(log.text().find(kDefaultSavePassword), std::string::npos);
}

// A background save lands in order with whatever follows it: the newest snapshot is the
// one on disk, and every later file access or the end of the store waits for it.
TEST_F(SaveStoreTest, BackgroundSavesLandInOrderWithWhateverFollows) {
    struct Case {
        const char* name;
        // Gets the optional itself and not the store, so that a case can end the store with reset.
        std::function<void(std::optional<SaveStore>&)> then;
        std::optional<std::int32_t> onDisk;  // the level read back; nothing: no file
    };
    const Case cases[] = {
        {"the store ends (a quit)", [](std::optional<SaveStore>& s) { s.reset(); }, 3},
        {"a save on the spot",
         [](std::optional<SaveStore>& s) {
             // Saved while the write of level 3 may still be pending; if that one landed later,
             // the file would go back from 4 to 3.
             s->putInt("level", 4);
             EXPECT_TRUE(s->save());
         },
         4},
        {"the file is deleted", [](std::optional<SaveStore>& s) { s->deleteFile(); }, std::nullopt},
        {"another store opens the file",
         [this](std::optional<SaveStore>& s) {
             SaveStore other(settings());
             // The first store is still alive and may not have finished writing, so opening has to
             // wait for it to find level 3.
             ASSERT_EQ(other.open(), SaveStore::OpenResult::loaded);
             EXPECT_EQ(other.loadInt("level"), 3);
             s.reset();
         },
         3},
    };
    for (const Case& c : cases) {
        // Clears away what the case before left at the save path.
        std::filesystem::remove(settings().file);
        std::optional<SaveStore> store(std::in_place, settings());
        store->open();
        for (std::int32_t level = 1; level <= 3; ++level) {
            store->putInt("level", level);
            // Three snapshots are queued without a wait between them, so writes landing out of
            // order would leave level 1 or 2 on disk.
            ASSERT_TRUE(store->saveInBackground()) << c.name;
        }
        c.then(store);
        // Ends the store where the case has not done so, which waits for pending writes; on an
        // already empty optional it does nothing.
        store.reset();
        SaveStore reader(settings());
        if (c.onDisk) {
            ASSERT_EQ(reader.open(), SaveStore::OpenResult::loaded) << c.name;
            EXPECT_EQ(reader.loadInt("level"), *c.onDisk) << c.name;
        } else {
            EXPECT_EQ(reader.open(), SaveStore::OpenResult::fresh) << c.name;
        }
    }
}

TEST_F(SaveStoreTest, ABackgroundSaveIsRefusedLikeASaveBeforeOpen) {
    SaveStore store(settings());
    store.putInt("level", 2);
    EXPECT_FALSE(store.saveInBackground());
    // Makes the next check reliable: a write queued by mistake would have landed by now and its
    // file would be seen.
    store.waitForWrites();
    EXPECT_FALSE(std::filesystem::exists(settings().file));
}

}  // namespace
}  // namespace adapters
