/*
 * Reads whole files and replaces them so that a reader sees the old or the new content. A write
 * goes to a temporary file first, is flushed, and only then takes the real name through a rename;
 * the folder is synced last. System call failures are turned into a status, a false or an empty
 * result, with errno kept before another call can change it.
 */
#include "adapters/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

FileRead readWholeFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {FileRead::Status::missing, {}, {}};
        return {FileRead::Status::failed, {}, std::strerror(errno)};
    }
    FileRead read{FileRead::Status::ok, {}, {}};
    struct stat info {};
    // Asks the open descriptor, not the path, so the answer is about the very file that will be
    // read.
    if (::fstat(fd, &info) != 0) {
        read = {FileRead::Status::failed, {}, std::strerror(errno)};
    } else if (!S_ISREG(info.st_mode)) {
        read = {FileRead::Status::failed, {}, "not a regular file"};
    } else {
        // The size only saves reallocations. The loop reads until read returns 0, so a file that
        // grew or shrank meanwhile is still read to its end.
        read.bytes.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got == 0) break;
            if (got < 0) {
                if (errno == EINTR) continue;
                // Replaces the whole result, so bytes read before the error are not handed out as
                // if complete.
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

bool writeFileAtomic(const fs::path& file, std::string_view bytes) {
    const fs::path temp = temporaryFileFor(file);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // errno is read first: the log call may itself change it.
    if (fd < 0) {
        const int openErrno = errno;
        engine::log().error("cannot write {}: {}", temp.string(), std::strerror(openErrno));
        return false;
    }
    // The flush must come before the rename; otherwise a power loss could leave the new name on
    // content that never reached the disk.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temp.c_str());
        engine::log().error("cannot write {}: {}", temp.string(), std::strerror(writeErrno));
        return false;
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

std::optional<fs::path> keepAside(const fs::path& file) {
    const std::string stem = file.string() + ".damaged-" + timestampNow();
    fs::path aside = stem;
    std::error_code error;
    // Two files set aside within one second would get the same name, so later ones gain "-1", "-2"
    // and so on.
    for (int n = 1; fs::exists(aside, error) && n < 1000; ++n)
        aside = stem + "-" + std::to_string(n);
    fs::rename(file, aside, error);
    if (error) {
        engine::log().error("cannot move {} aside: {}", file.string(), error.message());
        return std::nullopt;
    }
    return aside;
}

}  // namespace adapters
