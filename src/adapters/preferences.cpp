/*
 * Serves typed settings from a map in memory and writes the whole map to disk at each change. The
 * constructor loads the map and decides whether the file may be written at all; the getters then
 * read memory alone. The setters build a changed copy and pass it to commit(), which swaps it in
 * only once the file holds it, so memory never runs ahead of the disk.
 */
#include "adapters/preferences.hpp"

#include "adapters/file_io.hpp"
#include "adapters/paths.hpp"
#include "engine/log.hpp"

namespace adapters {

namespace {

// Null both for an absent key and for one stored as another type, so the getters fall back in
// either case.
template <typename T>
const T* findAs(const Entries& entries, std::string_view key) {
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) file_ = dataFile(kPreferencesFileName);
    const FileRead read = readWholeFile(file_);
    if (read.status == FileRead::Status::missing) return;
    std::string problem = "cannot read (" + read.problem + ")";
    if (read.status == FileRead::Status::ok) {
        if (std::optional<Entries> entries =
                readEntries(read.bytes, kPreferencesFormat, &problem)) {
            entries_ = std::move(*entries);
            return;
        }
        // Reached only for bytes that were read but did not parse. A file that could not be read
        // may be intact, so it stays in place.
        damagedCopy_ = keepAside(file_);
    }
    // Without a copy aside, the file on disk may be the only one left; refusing writes keeps
    // defaults from replacing it.
    writable_ = damagedCopy_.has_value();
    if (writable_) {
        engine::log().error("preferences {}: {}; kept aside as {}, using defaults", file_.string(),
                            problem, damagedCopy_->string());
    } else {
        engine::log().error("preferences {}: {}; using defaults, changes are not stored",
                            file_.string(), problem);
    }
}

std::int32_t Preferences::getInt(std::string_view key, std::int32_t fallback) const {
    const auto* value = findAs<std::int32_t>(entries_, key);
    return value ? *value : fallback;
}

float Preferences::getFloat(std::string_view key, float fallback) const {
    const auto* value = findAs<float>(entries_, key);
    return value ? *value : fallback;
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    const auto* value = findAs<std::string>(entries_, key);
    return value ? *value : std::string(fallback);
}

bool Preferences::hasKey(std::string_view key) const {
    return entries_.contains(key);
}

bool Preferences::setInt(std::string_view key, std::int32_t value) {
    return set(key, value);
}

bool Preferences::setFloat(std::string_view key, float value) {
    return set(key, value);
}

bool Preferences::setString(std::string_view key, std::string_view value) {
    if (!isValidUtf8(value)) {
        engine::log().error("preferences: refusing a value for \"{}\" that is not UTF-8",
                            isValidUtf8(key) ? key : "?");
        return false;
    }
    return set(key, std::string(value));
}

bool Preferences::deleteKey(std::string_view key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return false;
    Entries next = entries_;
    // Erased by key, since `found` points into entries_ and not into the copy.
    next.erase(std::string(key));
    return commit(std::move(next));
}

bool Preferences::deleteAll() {
    return commit({});
}

// The type is part of the comparison below: integer 1 over a stored float 1.0 is a change and gets
// written.
bool Preferences::set(std::string_view key, EntryValue value) {
    if (!isValidUtf8(key)) return false;
    // The file already says so: writing it again would only cost the caller's frame.
    if (const auto found = entries_.find(key); found != entries_.end() && found->second == value)
        return writable_;
    Entries next = entries_;
    next.insert_or_assign(std::string(key), std::move(value));
    return commit(std::move(next));
}

bool Preferences::commit(Entries next) {
    if (!writable_ || !writeFileAtomic(file_, writeEntries(next, kPreferencesFormat))) return false;
    entries_ = std::move(next);
    return true;
}

}  // namespace adapters
