#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "adapters/typed_entries.hpp"

namespace adapters {

inline constexpr std::string_view kDefaultSavePassword = "qpranvelktsoz!";
inline constexpr std::string_view kSaveFormat = "squid-save";

struct SaveSettings {
    std::filesystem::path file;  // empty: the save file of the data folder
    // Never logged, shown or written anywhere.
    std::string password{kDefaultSavePassword};
};

// The decrypted text of a save file, checked to be a save document (typed_entries.hpp).
struct SaveFileText {
    enum class Status { ok, missing, unreadable, undecryptable, notSaveDocument };
    Status status = Status::missing;
    std::string text;
    std::string problem;  // for people: what is wrong with the file
};
SaveFileText readSaveFile(const std::filesystem::path& file, std::string_view password);
// Where the save that `file` replaced is kept: "<file>.previous". Each write over a save
// that still reads keeps it there, so a file damaged later costs only the progress since.
std::filesystem::path previousSaveFor(const std::filesystem::path& file);
// Refuses (false, `problem` set, file untouched) text that is not a save document. The file
// replaced is kept as the previous save.
bool writeSaveFile(const std::filesystem::path& file, std::string_view text,
                   std::string_view password, std::string* problem = nullptr);

// The encrypted save file of typed entries, held in memory. All puts and loads work on
// the memory copy; only save() writes it back, atomically.
class SaveStore {
  public:
    // restored: the file could not be read, and the previous save was (restoredFrom()).
    enum class OpenResult { fresh, loaded, restored, damaged };

    explicit SaveStore(SaveSettings settings = {});
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Reads the file into memory, and removes a temporary file left by a write that never
    // finished. No file gives an empty store. A file that cannot be decrypted or parsed is
    // moved aside (damagedCopy()) and logged, and the store opens with the previous save
    // (previousSaveFor), or empty when that does not read either. Opening again rereads
    // the file.
    OpenResult open();
    bool isOpen() const { return open_; }

    // A key stored before keeps its room for the new value.
    bool putString(std::string_view key, std::string_view value);  // false: not UTF-8
    void putInt(std::string_view key, std::int32_t value);
    void putLong(std::string_view key, std::int64_t value);

    // A value stored under another type counts as absent (an int reads as a long).
    std::optional<std::string> loadString(std::string_view key) const;
    std::int32_t loadInt(std::string_view key, std::int32_t fallback = 0) const;
    std::int64_t loadLong(std::string_view key, std::int64_t fallback = 0) const;
    bool exists(std::string_view key) const;
    bool remove(std::string_view key);  // false: no such key
    // Copies the value of `key`, which the game could not read as written, to the name that
    // damagedKeyFor gives, where no later save overwrites it (the next save writes it to
    // the file). A value kept there by an earlier start is not kept twice. Returns the name
    // that holds it, or nothing when there is no such key.
    std::optional<std::string> keepEntryAside(std::string_view key);

    // Deletes the file and the previous save, and empties the memory copy. The store is closed
    // afterwards, so save() refuses until open() is called again.
    bool deleteFile();

    // Writes the memory copy to the file. Refused before open(), and after an open
    // that could neither read nor move aside the file, so nothing unread is lost.
    bool save();
    // The same, with only the snapshot of the memory copy taken here, into kept room (no
    // heap once it has grown to the save's size): encrypting and the atomic write happen on
    // the store's own thread, which logs a failure. Snapshots queued
    // behind a running write collapse into the newest. Every other file access (save,
    // open, deleteFile, the whole-file calls) and destroying the store wait for the
    // writes first, so they land in order and a quit loses none.
    bool saveInBackground();
    // Blocks until every background write of the program has finished (another store, of
    // a scene that was reloaded, may still be writing the same file).
    void waitForWrites() const;
    // The latest write, in the background or not, failed (a full disk): the next save
    // tries again.
    bool lastWriteFailed() const;

    // Whole-file access, bypassing the memory copy: the next save() writes the memory
    // copy over an imported file.
    std::optional<std::string> getSaveFileJsonString() const;
    bool saveJsonToFile(std::string_view text);

    const std::filesystem::path& file() const { return settings_.file; }
    const std::optional<std::filesystem::path>& damagedCopy() const { return damagedCopy_; }
    const std::optional<std::filesystem::path>& restoredFrom() const { return restoredFrom_; }
    const Entries& entries() const { return entries_; }

  private:
    struct Writer;
    template <class Value>
    void put(std::string_view key, const Value& value);
    // Texts read from the file get room to grow, so the first save of a record a little
    // longer (a count that gained a digit) grows nothing.
    void keepRoomInTexts();
    void removeStaleTemporary() const;
    OpenResult openPrevious();

    SaveSettings settings_;
    Entries entries_;
    bool open_ = false;
    bool writable_ = false;
    std::optional<std::filesystem::path> damagedCopy_;
    std::optional<std::filesystem::path> restoredFrom_;
    std::string snapshot_;  // the text of the latest background save, written here
    std::string waiting_;   // a snapshot handed to the writer, not yet taken (its lock)
    static Writer& writer();
};

}  // namespace adapters
