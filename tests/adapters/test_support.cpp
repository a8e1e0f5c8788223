/*
 * Gives the adapter tests their scaffolding: scoped helpers that undo their effect on destruction,
 * small file, shell and polling functions, and an HTTP server on the loopback interface. The
 * server runs one background thread that accepts a connection, reads a request, records it and
 * sends the current canned reply. The test's thread and that thread share the reply, the request
 * list and the hold flag under one mutex, while an atomic stop flag ends the loops.
 */
#include "test_support.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/log.hpp"

namespace adapters::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    // mkdtemp replaces the trailing X characters in place, so the pattern has to be a writable
    // string and holds the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "squid-adapters-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    // A test may have taken permissions away from the folder, which would block the removal. The
    // error_code overloads keep the destructor from throwing on a failed file operation.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(path_, error);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::pair<fs::path, std::string>> allFiles(const fs::path& folder) {
    std::vector<std::pair<fs::path, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.emplace_back(entry.path(), readBytes(entry.path()));
    }
    return files;
}

// The sink keeps a reference to the stream, so the stream must be created first and outlive it.
// The true argument flushes after each message.
LogCapture::LogCapture()
    : stream_(std::make_shared<std::ostringstream>()),
      sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(*stream_, true)) {
    engine::addLogSink(sink_);
}

LogCapture::~LogCapture() {
    engine::removeLogSink(sink_);
}

std::string LogCapture::text() const {
    return stream_->str();
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv can invalidate the pointer. An empty optional means
    // the variable was unset, which differs from set but empty.
    if (const char* before = std::getenv(name)) before_ = before;
    setenv(name, value, 1);
}

ScopedEnv::~ScopedEnv() {
    if (before_) {
        setenv(name_.c_str(), before_->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

// Only standard output is captured. An exit code of 3 gives status 3; a failed popen or a shell
// ended by a signal gives -1.
CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    while (const std::size_t read = fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    // The condition is tested before the clock, so it runs at least once even with a zero bound,
    // and once more after the last sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TinyHttpServer::TinyHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Started last, because the thread uses the listening socket at once.
    thread_ = std::thread([this] { serve(); });
}

TinyHttpServer::~TinyHttpServer() {
    // The flag goes up before the release, so a held request wakes, gets its reply, and the loop
    // then ends and can be joined.
    stopping_ = true;
    release();
    thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string TinyHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TinyHttpServer::answer(int status, std::string body) {
    const std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
}

void TinyHttpServer::hold() {
    const std::lock_guard lock(mutex_);
    holding_ = true;
}

void TinyHttpServer::release() {
    {
        // Changing the flag under the mutex keeps a waiter from missing the wake-up between its
        // check and its sleep.
        const std::lock_guard lock(mutex_);
        holding_ = false;
    }
    released_.notify_all();
}

void TinyHttpServer::stop() {
    stopping_ = true;
    release();
    // The thread must be finished before the socket closes, since it polls that descriptor.
    thread_.join();
    ::close(listener_);
    listener_ = -1;
    // An empty thread keeps the member joinable, so the destructor's join still works after a
    // stop.
    thread_ = std::thread([] {});
}

std::vector<TinyHttpServer::Request> TinyHttpServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void TinyHttpServer::serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms timeout lets the loop notice the stop flag when no client connects.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        handle(connection);
        ::close(connection);
    }
}

void TinyHttpServer::handle(int connection) {
    // Reads the head and a body of Content-Length bytes; gives up after a few seconds.
    std::string data;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::size_t headEnd = std::string::npos;
    std::size_t bodyLength = 0;
    while (std::chrono::steady_clock::now() < giveUp && !stopping_) {
        // The 4 is the blank line's length: "GET /config HTTP/1.1" ends at 20, so without a body
        // 24 bytes suffice.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength) break;
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, 20) <= 0) continue;
        char buffer[4096];
        const ssize_t read = ::recv(connection, buffer, sizeof buffer, 0);
        if (read <= 0) return;
        data.append(buffer, static_cast<std::size_t>(read));
        if (headEnd == std::string::npos &&
            (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            const std::size_t field = data.find("Content-Length:");
            // A match beyond the head belongs to the body and is ignored; without the field the
            // length stays 0.
            if (field != std::string::npos && field < headEnd)
                bodyLength = std::stoul(data.substr(field + 15));
        }
    }
    if (headEnd == std::string::npos) return;
    Request request;
    const std::size_t space = data.find(' ');
    request.method = data.substr(0, space);
    // For "GET /config HTTP/1.1" the spaces are at 3 and 11, giving 7 characters from position 4.
    request.path = data.substr(space + 1, data.find(' ', space + 1) - space - 1);
    request.body = data.substr(headEnd + 4, bodyLength);

    std::unique_lock lock(mutex_);
    // Recorded before any waiting, so a test can see a held request while it is still unanswered.
    requests_.push_back(request);
    if (holding_) {
        ++heldRequests_;
        // The wait gives up the mutex, so answer() can change the reply meanwhile; the text is
        // built afterwards from the newest values.
        released_.wait(lock, [this] { return !holding_; });
    }
    const std::string reply =
        "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Type: application/json\r\n" +
        "Content-Length: " + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
    // The reply is already a private copy, so sending needs no lock.
    lock.unlock();
    ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
}

}  // namespace adapters::testing
