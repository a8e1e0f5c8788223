#include "engine/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>
#ifdef __ANDROID__
#include <spdlog/sinks/android_sink.h>
#else
#include <spdlog/sinks/stdout_color_sinks.h>
#endif

namespace engine {

namespace {

constexpr const char* kLogFileName = "squid.log";
// The file is kept across runs (the last run before a crash matters) and rotated once past
// this size, so a phone never holds more than two of them.
constexpr std::size_t kMaxLogFileBytes = 1024 * 1024;
constexpr std::size_t kRotatedFiles = 1;

spdlog::sink_ptr makeConsoleSink() {
#ifdef __ANDROID__
    auto sink = std::make_shared<spdlog::sinks::android_sink_mt>("squid");
    sink->set_pattern("%v");  // logcat adds its own time and level
#else
    // stderr keeps stdout clean for the command-line tools' output.
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    sink->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
#endif
    return sink;
}

// The logger writes into one fan-out sink whose members are swapped under its own lock, so
// the logger reference handed out by log() stays valid for the life of the process.
class LogState {
  public:
    LogState()
        : fanOut_(std::make_shared<spdlog::sinks::dist_sink_mt>()),
          console_(makeConsoleSink()),
          logger_(std::make_shared<spdlog::logger>("squid", fanOut_)) {
        logger_->set_level(spdlog::level::info);
        // Trace and debug floods stay buffered; anything rarer reaches the file at once.
        logger_->flush_on(spdlog::level::info);
        publish();
        spdlog::set_default_logger(logger_);  // plain spdlog::info() lands here too
    }

    spdlog::logger& logger() { return *logger_; }

    void setOutputs(bool toConsole, spdlog::sink_ptr file) {
        const std::lock_guard lock(mutex_);
        if (!toConsole) {
            console_.reset();
        } else if (!console_) {
            console_ = makeConsoleSink();
        }
        file_ = std::move(file);
        publish();
    }

    void addExtra(spdlog::sink_ptr sink) {
        const std::lock_guard lock(mutex_);
        extra_.push_back(std::move(sink));
        publish();
    }

    void removeExtra(const spdlog::sink_ptr& sink) {
        const std::lock_guard lock(mutex_);
        std::erase(extra_, sink);
        publish();
    }

  private:
    void publish() {
        std::vector<spdlog::sink_ptr> all;
        if (console_) all.push_back(console_);
        if (file_) all.push_back(file_);
        all.insert(all.end(), extra_.begin(), extra_.end());
        fanOut_->set_sinks(std::move(all));
    }

    std::mutex mutex_;  // guards the sink members; the fan-out sink locks its own list
    std::shared_ptr<spdlog::sinks::dist_sink_mt> fanOut_;
    spdlog::sink_ptr console_;
    spdlog::sink_ptr file_;
    std::vector<spdlog::sink_ptr> extra_;
    std::shared_ptr<spdlog::logger> logger_;
};

LogState& state() {
    // Never destroyed: other singletons may still log from their destructors during exit.
    static LogState& instance = *new LogState();
    return instance;
}

}  // namespace

spdlog::logger& log() {
    return state().logger();
}

void initLog(const std::filesystem::path& dataFolder, bool toConsole) {
    const std::filesystem::path path = dataFolder / kLogFileName;
    std::string problem;
    std::error_code folderError;
    std::filesystem::create_directories(dataFolder, folderError);
    spdlog::sink_ptr file;
    try {
        // The log names save folders and players' progress: only the owner reads it, like
        // the save and the preferences. Created 0600 before spdlog opens it, and tightened
        // after, for a file left by an earlier build.
        // A link, FIFO or socket at the name is removed rather than followed (it would append
        // the log to a file outside the folder, or block), and the file opened must be the
        // regular file at the name.
        spdlog::file_event_handlers owner;
        owner.before_open = [](const spdlog::filename_t& name) {
            struct stat info {};
            if (::lstat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
                !S_ISDIR(info.st_mode))
                ::unlink(name.c_str());
            const int fd =
                ::open(name.c_str(),
                       O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
            if (fd >= 0) ::close(fd);
        };
        owner.after_open = [](const spdlog::filename_t& name, std::FILE* opened) {
            struct stat atName {};
            struct stat inHand {};
            if (::lstat(name.c_str(), &atName) != 0 || ::fstat(::fileno(opened), &inHand) != 0 ||
                !S_ISREG(atName.st_mode) || atName.st_ino != inHand.st_ino ||
                atName.st_dev != inHand.st_dev)
                throw spdlog::spdlog_ex("not a regular file of the save folder: " + name);
            ::fchmod(::fileno(opened), 0600);
        };
        file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            path.string(), kMaxLogFileBytes, kRotatedFiles, false, owner);
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    } catch (const std::exception& e) {
        problem = folderError ? folderError.message() : e.what();
    }

    LogState& s = state();
    // Without a file the console is the only place left to say so.
    s.setOutputs(toConsole || !file, file);
    if (file) {
        s.logger().info("Log file {}", path.string());
    } else {
        s.logger().warn("Cannot open the log file {} ({}); logging to the console only",
                        path.string(), problem);
    }
}

void setLogLevel(spdlog::level::level_enum level) {
    log().set_level(level);
}

void addLogSink(spdlog::sink_ptr sink) {
    if (sink) state().addExtra(std::move(sink));
}

void removeLogSink(const spdlog::sink_ptr& sink) {
    state().removeExtra(sink);
}

}  // namespace engine
