/*
 * Keeps notification channels and scheduled notifications in memory and mirrors them in one JSON
 * file. The constructor restores the lists from that file, and each registration, accepted
 * schedule or cancellation rewrites it whole through store. A channel must be registered before a
 * notification can be scheduled on it. Content that cannot be parsed is moved aside and the
 * service starts with empty lists.
 */
#include "adapters/notifications.hpp"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "adapters/file_io.hpp"
#include "adapters/paths.hpp"
#include "engine/log.hpp"

namespace adapters {

using nlohmann::json;
using Clock = std::chrono::system_clock;

namespace {

std::string localTimeText(Clock::time_point time) {
    const std::time_t seconds = Clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

json channelJson(const NotificationChannel& channel) {
    return {{"id", channel.id},
            {"name", channel.name},
            {"description", channel.description},
            {"importance", channel.importance}};
}

// The start time is written twice: first_time as local text for people, first_time_unix for
// scheduledFrom, which ignores the text. An edit to the text alone therefore changes nothing.
json scheduledJson(const ScheduledNotification& entry) {
    const Notification& n = entry.notification;
    return {
        {"id", entry.id},
        {"title", n.title},
        {"text", n.text},
        {"small_icon", n.smallIcon},
        {"channel", n.channel},
        {"first_time", localTimeText(n.firstTime)},
        {"first_time_unix",
         std::chrono::duration_cast<std::chrono::seconds>(n.firstTime.time_since_epoch()).count()},
        {"repeat_interval_seconds", n.repeatInterval.count()}};
}

// Only the id is required: at throws when it is missing, and the constructor then treats the file
// as damaged. Other missing fields become empty or zero.
ScheduledNotification scheduledFrom(const json& entry) {
    ScheduledNotification result;
    result.id = entry.at("id").get<int>();
    Notification& n = result.notification;
    n.title = entry.value("title", "");
    n.text = entry.value("text", "");
    n.smallIcon = entry.value("small_icon", "");
    n.channel = entry.value("channel", "");
    n.firstTime = Clock::time_point(std::chrono::seconds(entry.value("first_time_unix", 0LL)));
    n.repeatInterval = std::chrono::seconds(entry.value("repeat_interval_seconds", 0LL));
    return result;
}

}  // namespace

FileNotificationService::FileNotificationService(std::filesystem::path file)
    : file_(std::move(file)) {
    if (file_.empty()) file_ = dataFile(kNotificationsFileName);
    const FileRead read = readWholeFile(file_);
    // No file is the normal first start. A file that exists but cannot be read arrives here with
    // empty bytes, fails to parse and takes the damaged path below.
    if (read.status == FileRead::Status::missing) return;
    try {
        const json document = json::parse(read.bytes);
        for (const json& channel : document.at("channels")) {
            channels_.push_back({channel.at("id"), channel.value("name", ""),
                                 channel.value("description", ""), channel.value("importance", 3)});
        }
        for (const json& entry : document.at("scheduled"))
            scheduled_.push_back(scheduledFrom(entry));
        nextId_ = document.value("next_id", 1);
        // Keeps new ids unique even if next_id is absent or too low: with next_id 3 and a stored
        // entry 7, the next id is 8.
        for (const auto& entry : scheduled_) nextId_ = std::max(nextId_, entry.id + 1);
    } catch (const json::exception& error) {
        // The error may come halfway through, so entries already read are dropped rather than kept
        // as a partial list.
        channels_.clear();
        scheduled_.clear();
        const auto aside = keepAside(file_);
        engine::log().error("notifications {}: damaged ({}); kept aside as {}", file_.string(),
                            error.what(), aside ? aside->string() : "nothing");
    }
}

// Registering an id again replaces the channel in place, so ids stay unique and scheduled entries
// that name it remain valid.
void FileNotificationService::registerChannel(const NotificationChannel& channel) {
    const auto known = std::find_if(channels_.begin(), channels_.end(),
                                    [&](const auto& c) { return c.id == channel.id; });
    if (known != channels_.end()) {
        *known = channel;
    } else {
        channels_.push_back(channel);
    }
    store();
}

std::optional<int> FileNotificationService::schedule(const Notification& notification) {
    const bool channelKnown = std::any_of(channels_.begin(), channels_.end(), [&](const auto& c) {
        return c.id == notification.channel;
    });
    if (!channelKnown) {
        engine::log().warn("notifications: channel \"{}\" is not registered", notification.channel);
        return std::nullopt;
    }
    const int id = nextId_++;
    scheduled_.push_back({id, notification});
    // If the file cannot be written, the entry and its id are taken back, so memory matches the
    // file and the caller gets no id for an unsaved notification.
    if (!store()) {
        scheduled_.pop_back();
        --nextId_;
        return std::nullopt;
    }
    return id;
}

// Channels stay registered and nextId_ keeps its value, so ids of cancelled notifications are not
// given out again.
void FileNotificationService::cancelAll() {
    scheduled_.clear();
    store();
}

bool FileNotificationService::store() const {
    json channels = json::array();
    for (const auto& channel : channels_) channels.push_back(channelJson(channel));
    json scheduled = json::array();
    for (const auto& entry : scheduled_) scheduled.push_back(scheduledJson(entry));
    const json document = {{"next_id", nextId_}, {"channels", channels}, {"scheduled", scheduled}};
    // Invalid UTF-8 in a title or text is written as a replacement character; the default handler
    // would throw instead.
    return writeFileAtomic(file_, document.dump(2, ' ', false, json::error_handler_t::replace));
}

std::unique_ptr<NotificationService> makeNotificationService() {
    return std::make_unique<FileNotificationService>();
}

}  // namespace adapters
