#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace adapters {

struct FileRead {
    enum class Status { ok, missing, failed };
    Status status = Status::missing;
    std::string bytes;
    std::string problem;  // for people, when failed: e.g. "not a regular file"
};

// The whole file as bytes; `missing` only when there is no such file. Anything else that
// is not a readable regular file (a folder, a device, no permission) is `failed`.
FileRead readWholeFile(const std::filesystem::path& file);

// Writes a temporary file beside `file`, flushes it to the disk and renames it over
// `file`, so a crash at any moment leaves either the old or the new content, never a
// mix. Returns false (and logs) when any step fails; `file` is then untouched.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes);

// The temporary file that writeFileAtomic uses for `file`.
std::filesystem::path temporaryFileFor(const std::filesystem::path& file);

// Moves a file that could not be read aside as "<name>.damaged-<timestamp>" so it is
// never overwritten; returns the new path, or nothing if it could not be moved.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file);

}  // namespace adapters
