#include "adapters/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/log.hpp"

namespace adapters {

namespace fs = std::filesystem;

namespace {

// Makes the rename itself durable; some file systems lose it on power loss otherwise.
void syncFolder(const fs::path& folder) {
    // The parent path of a bare file name is empty and means the current folder. A folder that
    // cannot be opened is skipped: the rename has already happened by then.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// write may take fewer bytes than offered, so the rest is offered again until nothing is left; a
// call interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string timestampNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

FileRead readWholeFile(const fs::path& file, Links links) {
    // Non-blocking, so a FIFO opens at once and is then refused as not a regular file.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(file.c_str(), flags);
    if (fd < 0) {
        if (errno == ENOENT) return {FileRead::Status::missing, {}, {}};
        if (errno == ELOOP && links == Links::refuse)
            return {FileRead::Status::failed, {}, "a symbolic link, not a regular file"};
        return {FileRead::Status::failed, {}, std::strerror(errno)};
    }
    FileRead read{FileRead::Status::ok, {}, {}};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        read = {FileRead::Status::failed, {}, std::strerror(errno)};
    } else if (!S_ISREG(info.st_mode)) {
        read = {FileRead::Status::failed, {}, "not a regular file"};
    } else {
        read.bytes.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got == 0) break;
            if (got < 0) {
                if (errno == EINTR) continue;
                read = {FileRead::Status::failed, {}, std::strerror(errno)};
                break;
            }
            read.bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return read;
}

// The name is fixed for each file and stays in the same folder, because rename cannot cross file
// systems. Two writes to the same file must not overlap, as they would share it.
fs::path temporaryFileFor(const fs::path& file) {
    fs::path temp = file;
    temp += ".tmp";
    return temp;
}

namespace {

// Removes whatever holds `name` (a file, a link itself, a FIFO, a socket), never a folder.
// True when the name is free afterwards.
bool clearName(const fs::path& name) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0) return errno == ENOENT;
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return ::unlink(name.c_str()) == 0 || errno == ENOENT;
}

// A new file at `name`, for the owner only, made here and now: O_EXCL refuses anything that
// appeared at the name since it was cleared, and O_NOFOLLOW a link.
int createPrivate(const fs::path& name, int flags) {
    if (!clearName(name)) return -1;
    const int fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::fchmod(fd, 0600);  // whatever the umask took away or left
    return fd;
}

bool isRegularFile(const fs::path& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Keeps the regular file at `file` as `previous`: a hard link made beside it and renamed
// over `previous`, so `file` itself stays. Without hard links, `file` is renamed.
bool keepPrevious(const fs::path& file, const fs::path& previous) {
    if (!isRegularFile(file)) return true;  // nothing (good) to keep
    const fs::path link = temporaryFileFor(previous);
    if (clearName(link) && ::link(file.c_str(), link.c_str()) == 0) {
        if (::rename(link.c_str(), previous.c_str()) == 0) return true;
        ::unlink(link.c_str());
    }
    return ::rename(file.c_str(), previous.c_str()) == 0;
}

bool replaceWith(const fs::path& file, std::string_view bytes, const fs::path* previous) {
    const fs::path temp = temporaryFileFor(file);
    const int fd = createPrivate(temp, O_WRONLY);
    // errno is read first: the log call may itself change it.
    if (fd < 0) {
        const int openErrno = errno;
        engine::log().error("cannot write {}: {}", temp.string(), std::strerror(openErrno));
        return false;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temp.c_str());
        engine::log().error("cannot write {}: {}", temp.string(), std::strerror(writeErrno));
        return false;
    }
    if (previous != nullptr && !keepPrevious(file, *previous)) {
        const int keepErrno = errno;
        engine::log().warn("cannot keep {} as {}: {}", file.string(), previous->string(),
                           std::strerror(keepErrno));
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temp.c_str());
        engine::log().error("cannot replace {}: {}", file.string(), std::strerror(renameErrno));
        return false;
    }
    syncFolder(file.parent_path());
    return true;
}

}  // namespace

bool writeFileAtomic(const fs::path& file, std::string_view bytes) {
    return replaceWith(file, bytes, nullptr);
}

bool writeFileAtomicKeepingPrevious(const fs::path& file, std::string_view bytes,
                                    const fs::path& previous) {
    return replaceWith(file, bytes, &previous);
}

int openForAppend(const fs::path& file) {
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(file.c_str(), flags);
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            ::fchmod(fd, 0600);  // a file left by an earlier build with wider permissions
            return fd;
        }
        ::close(fd);
    } else if (errno == EISDIR) {
        return -1;
    }
    // Absent, or not a regular file (a link, a FIFO, a socket): a new file in its place.
    return createPrivate(file, O_WRONLY | O_APPEND);
}

bool makePrivateFolder(const fs::path& folder, std::string* problem) {
    std::error_code error;
    if (folder.empty() || fs::is_directory(folder, error)) return true;
    const fs::path parent = folder.parent_path();
    if (parent != folder && !makePrivateFolder(parent, problem)) return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (problem != nullptr) *problem = folder.string() + ": " + std::strerror(errno);
        return false;
    }
    ::chmod(folder.c_str(), 0700);  // the umask may have taken the owner's own bits
    return true;
}

std::optional<fs::path> keepAside(const fs::path& file) {
    // Never onto an earlier copy, however many there are (one a start, all in one second).
    const std::string stem = file.string() + ".damaged-" + timestampNow();
    fs::path aside = stem;
    std::error_code error;
    for (std::uint64_t n = 1; fs::exists(fs::symlink_status(aside, error)); ++n)
        aside = stem + "-" + std::to_string(n);
    fs::rename(file, aside, error);
    if (error) {
        engine::log().error("cannot move {} aside: {}", file.string(), error.message());
        return std::nullopt;
    }
    return aside;
}

}  // namespace adapters
