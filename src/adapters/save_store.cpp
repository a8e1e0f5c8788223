#include "adapters/save_store.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "adapters/file_io.hpp"
#include "adapters/paths.hpp"
#include "adapters/save_envelope.hpp"
#include "engine/log.hpp"
#include "engine/room.hpp"
#include "engine/threads.hpp"

namespace adapters {

namespace fs = std::filesystem;

// The failures are kept apart because open() treats them differently: a file that cannot be read
// stays where it is, one with unusable content is moved aside.
SaveFileText readSaveFile(const fs::path& file, std::string_view password) {
    using Status = SaveFileText::Status;
    const FileRead read = readWholeFile(file);
    if (read.status == FileRead::Status::missing) return {Status::missing, {}, "no such file"};
    if (read.status == FileRead::Status::failed)
        return {Status::unreadable, {}, "cannot read (" + read.problem + ")"};
    std::optional<std::string> text = envelope::open(read.bytes, password);
    if (!text) return {Status::undecryptable, {}, "cannot decrypt (wrong password or damaged)"};
    std::string problem;
    // A wrong password can by chance produce valid padding, so the text must also parse. The
    // entries are dropped here; callers get the text itself.
    if (!readEntries(*text, kSaveFormat, &problem)) {
        return {Status::notSaveDocument, {}, "not a save document: " + problem};
    }
    return {Status::ok, std::move(*text), {}};
}

fs::path previousSaveFor(const fs::path& file) {
    fs::path previous = file;
    previous += ".previous";
    return previous;
}

namespace {

// Writes a sealed save over `file`. The file it replaces becomes the previous save when it
// still reads as a save: a file damaged since it was written is no fallback, and the
// previous save it would replace may be the last good one.
bool writeSealed(const fs::path& file, std::string_view sealed, std::string_view password) {
    if (readSaveFile(file, password).status != SaveFileText::Status::ok)
        return writeFileAtomic(file, sealed);
    return writeFileAtomicKeepingPrevious(file, sealed, previousSaveFor(file));
}

}  // namespace

bool writeSaveFile(const fs::path& file, std::string_view text, std::string_view password,
                   std::string* problem) {
    std::string why;
    if (!readEntries(text, kSaveFormat, &why)) {
        if (problem != nullptr) *problem = "not a save document: " + why;
        return false;
    }
    const std::optional<std::string> sealed = envelope::seal(text, password);
    if (!sealed || !writeSealed(file, *sealed, password)) {
        if (problem != nullptr) *problem = "cannot write " + file.string();
        return false;
    }
    return true;
}

// The background writes, for the whole program, so a store opened anew (a reloaded scene)
// waits for the writes of the store before it. Its thread runs from the first store opened
// to the end of the last store alive, so handing it a snapshot starts nothing (a thread's
// start takes the heap), and nothing of it, the crypto library's per-thread state
// included, outlives the stores. A snapshot is copied from kept string to kept string, so
// a save costs its caller no heap once the texts have their room.
struct SaveStore::Writer {
    std::mutex mutex;
    std::condition_variable wake;  // the thread's: a snapshot is due, or it is to end
    std::condition_variable idle;  // the waiters': nothing due and nothing being written
    // Stores with a snapshot waiting (their waiting_), in the order they were handed over,
    // each at most once.
    std::vector<SaveStore*> due;
    bool writing = false;
    bool stopping = false;
    std::string text;  // the snapshot being written; the thread's own
    std::atomic<bool> lastFailed{false};

    // Starting and ending the thread; never held by the thread itself.
    std::mutex lifetime;
    std::thread thread;
    int stores = 0;

    Writer() { due.reserve(4); }
    ~Writer() { stop(); }

    void attach() {
        const std::lock_guard life(lifetime);
        ++stores;
    }
    void detach() {
        const std::lock_guard life(lifetime);
        if (--stores == 0) stopLocked();
    }
    void start() {
        const std::lock_guard life(lifetime);
        if (thread.joinable()) return;
        {
            const std::lock_guard lock(mutex);
            stopping = false;
        }
        thread = std::thread([this] { run(); });
    }
    void stop() {
        const std::lock_guard life(lifetime);
        stopLocked();
    }
    void stopLocked() {
        if (!thread.joinable()) return;
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();  // it writes whatever is still due first
    }

    // The store's snapshot_ is copied to its waiting snapshot, replacing one not yet taken:
    // the newest is written, after the other stores' snapshots handed over before it. Each
    // side copies into strings of its own, so the caller's keep their room for good.
    void add(SaveStore& store) {
        {
            const std::lock_guard lock(mutex);
            engine::makeRoomFor(store.waiting_, store.snapshot_.size());
            store.waiting_.assign(store.snapshot_);
            const auto queued = std::find(due.begin(), due.end(), &store);
            if (queued != due.end()) due.erase(queued);
            due.push_back(&store);
        }
        wake.notify_one();
    }

    void wait() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return due.empty() && !writing; });
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return !due.empty() || stopping; });
            if (due.empty()) return;  // stopping, and nothing is left to write
            SaveStore& store = *due.front();
            due.erase(due.begin());
            text.assign(store.waiting_);
            writing = true;
            lock.unlock();
            // The store stays alive meanwhile (its end waits for the writes), and its
            // settings never change after it is made.
            const SaveSettings& settings = store.settings_;
            const std::optional<std::string> sealed = envelope::seal(text, settings.password);
            const bool saved = sealed && writeSealed(settings.file, *sealed, settings.password);
            lastFailed = !saved;
            if (!saved)
                engine::log().error("the game could not be saved to {}", settings.file.string());
            lock.lock();
            writing = false;
            if (due.empty()) idle.notify_all();
        }
    }
};

SaveStore::SaveStore(SaveSettings settings) : settings_(std::move(settings)) {
    if (settings_.file.empty()) settings_.file = dataFile(kSaveFileName);
    writer().attach();
}

SaveStore::~SaveStore() {
    waitForWrites();
    writer().detach();
}

SaveStore::Writer& SaveStore::writer() {
    static Writer w;
    return w;
}

void SaveStore::waitForWrites() const {
    writer().wait();
}

bool SaveStore::lastWriteFailed() const {
    return writer().lastFailed;
}

bool SaveStore::saveInBackground() {
    if (!open_ || !writable_) return save();  // refused, and says why
    // Without threads (a browser page) the write is done at once: the save is small, and
    // the page's own storage takes it later, off the frame.
    if (!engine::kThreadsAvailable) return save();
    // With room to grow, a save a little longer than the last grows nothing.
    writeEntries(entries_, kSaveFormat, snapshot_);
    engine::keepRoomToGrow(snapshot_);
    writer().add(*this);
    return true;
}

// A temporary file left by a write that never reached its rename (a kill, a full disk)
// holds nothing the save file lacks, and with a large save it is megabytes. Whatever else
// holds the name (a link, a FIFO) is no more ours to keep; a folder is not ours to remove.
void SaveStore::removeStaleTemporary() const {
    const fs::path temp = temporaryFileFor(settings_.file);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(temp, error);
    if (!fs::exists(status) || fs::is_directory(status)) return;
    if (fs::remove(temp, error)) {
        engine::log().info("save store: removed the unfinished write {}", temp.string());
    } else if (error) {
        engine::log().warn("save store: cannot remove {}: {}", temp.string(), error.message());
    }
}

SaveStore::OpenResult SaveStore::open() {
    using Status = SaveFileText::Status;
    waitForWrites();
    entries_.clear();
    damagedCopy_.reset();
    restoredFrom_.reset();
    open_ = true;
    writable_ = true;
    if (engine::kThreadsAvailable) writer().start();
    removeStaleTemporary();
    const SaveFileText read = readSaveFile(settings_.file, settings_.password);
    switch (read.status) {
        case Status::missing:
            return OpenResult::fresh;
        case Status::ok:
            entries_ = *readEntries(read.text, kSaveFormat);
            keepRoomInTexts();
            return OpenResult::loaded;
        case Status::unreadable:
            writable_ = false;
            engine::log().error("save file {}: {}; it will not be written this run",
                                settings_.file.string(), read.problem);
            return openPrevious();
        case Status::undecryptable:
        case Status::notSaveDocument:
            break;
    }
    damagedCopy_ = keepAside(settings_.file);
    if (damagedCopy_) {
        engine::log().error("save file {}: {}; kept aside as {}", settings_.file.string(),
                            read.problem, damagedCopy_->string());
    } else {
        writable_ = false;
        engine::log().error(
            "save file {}: {}; it could not be moved aside and will not be "
            "written this run",
            settings_.file.string(), read.problem);
    }
    return openPrevious();
}

// The save file could not be read: the one it replaced, if that still reads, costs only the
// progress since.
SaveStore::OpenResult SaveStore::openPrevious() {
    const fs::path previous = previousSaveFor(settings_.file);
    const SaveFileText read = readSaveFile(previous, settings_.password);
    if (read.status != SaveFileText::Status::ok) {
        if (read.status != SaveFileText::Status::missing)
            engine::log().error("previous save file {}: {}", previous.string(), read.problem);
        engine::log().error("save file {}: starting empty", settings_.file.string());
        return OpenResult::damaged;
    }
    entries_ = *readEntries(read.text, kSaveFormat);
    keepRoomInTexts();
    restoredFrom_ = previous;
    engine::log().error(
        "save file {}: starting from the previous save {}; the progress since it was written "
        "is lost",
        settings_.file.string(), previous.string());
    return OpenResult::restored;
}

bool SaveStore::putString(std::string_view key, std::string_view value) {
    if (!isValidUtf8(key) || !isValidUtf8(value)) {
        engine::log().error("save store: refusing a value for \"{}\" that is not UTF-8",
                            isValidUtf8(key) ? key : "?");
        return false;
    }
    put(key, value);
    return true;
}

void SaveStore::putInt(std::string_view key, std::int32_t value) {
    if (isValidUtf8(key)) put(key, value);
}

void SaveStore::putLong(std::string_view key, std::int64_t value) {
    if (isValidUtf8(key)) put(key, value);
}

void SaveStore::keepRoomInTexts() {
    for (auto& [key, value] : entries_)
        if (auto* text = std::get_if<std::string>(&value)) engine::keepRoomToGrow(*text);
}

// A value stored again under its key goes into the room the entry already has: the game
// saves the same keys over and over.
template <class Value>
void SaveStore::put(std::string_view key, const Value& value) {
    using Stored = std::conditional_t<std::is_same_v<Value, std::string_view>, std::string, Value>;
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        Stored stored(value);
        if constexpr (std::is_same_v<Stored, std::string>) engine::keepRoomToGrow(stored);
        entries_.emplace(std::string(key), std::move(stored));
    } else if (auto* same = std::get_if<Stored>(&found->second)) {
        if constexpr (std::is_same_v<Stored, std::string>) engine::makeRoomFor(*same, value.size());
        *same = value;
    } else {
        found->second = Stored(value);
    }
}

std::optional<std::string> SaveStore::loadString(std::string_view key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
    return std::nullopt;
}

std::int32_t SaveStore::loadInt(std::string_view key, std::int32_t fallback) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return fallback;
    if (const auto* value = std::get_if<std::int32_t>(&found->second)) return *value;
    return fallback;
}

std::int64_t SaveStore::loadLong(std::string_view key, std::int64_t fallback) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return fallback;
    if (const auto* value = std::get_if<std::int64_t>(&found->second)) return *value;
    // Widening loses nothing, so an entry from putInt() reads here too. loadInt() does not do the
    // reverse: a 64-bit entry gives its fallback, even when the value is small.
    if (const auto* value = std::get_if<std::int32_t>(&found->second)) return *value;
    return fallback;
}

bool SaveStore::exists(std::string_view key) const {
    return entries_.contains(key);
}

bool SaveStore::remove(std::string_view key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return false;
    entries_.erase(found);
    return true;
}

std::optional<std::string> SaveStore::keepEntryAside(std::string_view key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    std::optional<std::string> same;
    // The callback says whether a candidate name is taken and notes the first one that already
    // holds an equal value. Returning that name keeps repeated calls from piling up copies; the
    // original entry stays in either case.
    const std::string name = damagedKeyFor(key, [&](std::string_view candidate) {
        const auto kept = entries_.find(candidate);
        if (kept == entries_.end()) return false;
        if (!same && kept->second == found->second) same = std::string(candidate);
        return true;
    });
    if (same) return same;
    entries_.insert_or_assign(name, found->second);
    return name;
}

bool SaveStore::deleteFile() {
    waitForWrites();
    entries_.clear();
    // Closed until the next open(): a save still due (an autosave or a quit before the
    // game reloads) must not write the deleted progress back.
    open_ = false;
    writable_ = false;
    // The previous save goes too: a reset must not come back through the fallback.
    bool deleted = true;
    for (const fs::path& file : {settings_.file, previousSaveFor(settings_.file)}) {
        std::error_code error;
        fs::remove(file, error);
        if (error) {
            engine::log().error("cannot delete {}: {}", file.string(), error.message());
            deleted = false;
        }
    }
    return deleted;
}

bool SaveStore::save() {
    waitForWrites();
    if (!open_ || !writable_) {
        engine::log().warn("save store {}: not saved ({})", settings_.file.string(),
                           open_ ? "the file on disk could not be read" : "not open yet");
        return false;
    }
    const std::optional<std::string> sealed =
        envelope::seal(writeEntries(entries_, kSaveFormat), settings_.password);
    const bool saved = sealed && writeSealed(settings_.file, *sealed, settings_.password);
    writer().lastFailed = !saved;
    return saved;
}

// Reads the file and not the entries, so puts that were not saved yet are absent from the text.
std::optional<std::string> SaveStore::getSaveFileJsonString() const {
    waitForWrites();
    SaveFileText read = readSaveFile(settings_.file, settings_.password);
    if (read.status != SaveFileText::Status::ok) {
        engine::log().warn("save file {}: {}", settings_.file.string(), read.problem);
        return std::nullopt;
    }
    return std::move(read.text);
}

// Replaces the file but leaves the entries in memory as they are. The imported text takes effect
// with the next open(); a save() before that writes the old entries over it.
bool SaveStore::saveJsonToFile(std::string_view text) {
    waitForWrites();
    std::string problem;
    if (writeSaveFile(settings_.file, text, settings_.password, &problem)) return true;
    engine::log().error("save file {}: import refused, {}", settings_.file.string(), problem);
    return false;
}

}  // namespace adapters
