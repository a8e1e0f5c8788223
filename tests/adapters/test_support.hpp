#pragma once

#include <spdlog/sinks/ostream_sink.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace adapters::testing {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

// Every file under a folder with its bytes.
std::vector<std::pair<std::filesystem::path, std::string>> allFiles(
    const std::filesystem::path& folder);

// Everything the development log says while it lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    std::string text() const;

  private:
    std::shared_ptr<std::ostringstream> stream_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

// Sets an environment variable until the end of the scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> before_;
};

// Runs a shell command; its standard output and exit status.
struct CommandResult {
    int status = -1;
    std::string output;
};
CommandResult runCommand(const std::string& command);

// Waits until `done` holds, polling; false if it did not within the bound. Used to wait
// for background work, never to judge speed.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds bound = std::chrono::seconds(10));

// A minimal HTTP/1.1 server on 127.0.0.1 at an ephemeral port, one connection at a time,
// run by a thread of the test. Each request gets the current canned answer.
class TinyHttpServer {
  public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };

    TinyHttpServer();
    ~TinyHttpServer();

    std::string url(const std::string& path = "/config") const;
    void answer(int status, std::string body);
    // While held, requests are read but not answered until release() (or the end).
    void hold();
    void release();
    // Closes the listening socket: later requests are refused.
    void stop();

    std::vector<Request> requests() const;
    int heldRequests() const { return heldRequests_; }

  private:
    void serve();
    void handle(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool holding_ = false;
    std::atomic<int> heldRequests_{0};
    int status_ = 200;
    std::string body_ = "{}";
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace adapters::testing
