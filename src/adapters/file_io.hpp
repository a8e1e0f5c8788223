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

// Whether a symbolic link at the file's own name is read through. The data folder's files
// are the game's alone: a link there is never followed (it reads as `failed`), so nothing
// outside the folder is read or written in their name. Shipped content may be linked in.
enum class Links { follow, refuse };

// The whole file as bytes; `missing` only when there is no such file. Anything else that
// is not a readable regular file (a folder, a FIFO, a socket, a device, no permission) is
// `failed`, at once: opening never waits for a writer at the other end of a FIFO.
FileRead readWholeFile(const std::filesystem::path& file, Links links = Links::refuse);

// Writes a temporary file beside `file`, flushes it to the disk and renames it over
// `file`, so a crash at any moment leaves either the old or the new content, never a
// mix. The temporary file is made anew (whatever held its name before is removed, unless
// it is a folder), never through a link, readable by the owner only. Returns false (and
// logs) when any step fails; `file` is then untouched.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes);
// The same, and the file that `file` was until then is kept as `previous`, in the same
// replace: at every moment `file` holds the old or the new bytes, and once the new are in,
// `previous` holds the old. Without hard links (some file systems) the old file is
// renamed instead, which leaves a moment with no `file`, only `previous`.
bool writeFileAtomicKeepingPrevious(const std::filesystem::path& file, std::string_view bytes,
                                    const std::filesystem::path& previous);

// The temporary file that writeFileAtomic uses for `file`.
std::filesystem::path temporaryFileFor(const std::filesystem::path& file);

// Opens `file` for appending, creating it readable by the owner only; anything but a
// regular file at its name (a link, a FIFO) is removed first, unless it is a folder. The
// descriptor, or -1 (errno set).
int openForAppend(const std::filesystem::path& file);

// Creates `folder` and the folders above it that are missing, each readable by the owner
// only whatever the umask. False, and `problem` set, when it cannot.
bool makePrivateFolder(const std::filesystem::path& folder, std::string* problem = nullptr);

// Moves a file that could not be read aside as "<name>.damaged-<timestamp>" so it is
// never overwritten; returns the new path, or nothing if it could not be moved.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file);

}  // namespace adapters
