#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace adapters {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the platform's default importance
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;  // a device resource name
    std::string channel;    // id of a registered channel
    std::chrono::system_clock::time_point firstTime;
    std::chrono::seconds repeatInterval{0};  // 0: fires once
};

struct ScheduledNotification {
    int id = 0;
    Notification notification;
};

// The device's local notifications. Android implements it over its notification
// manager; desktop keeps the plan in a file.
class NotificationService {
  public:
    virtual ~NotificationService() = default;

    // Registering a channel again updates it.
    virtual void registerChannel(const NotificationChannel& channel) = 0;
    // The id of the new notification, or nothing when its channel is not registered or
    // the plan cannot be stored.
    virtual std::optional<int> schedule(const Notification& notification) = 0;
    // Cancels everything this app has scheduled, also in earlier runs.
    virtual void cancelAll() = 0;
    virtual std::vector<ScheduledNotification> scheduled() const = 0;
};

// Desktop: the channels and the scheduled notifications are kept in a JSON file of the
// data folder, rewritten at each change, so people and tests can see what is planned:
//   {"next_id": 3,
//    "channels": [{"id", "name", "description", "importance"}],
//    "scheduled": [{"id", "title", "text", "small_icon", "channel",
//                   "first_time": "2024-05-02 09:30:00" (local time),
//                   "first_time_unix": 1714642200, "repeat_interval_seconds": 86400}]}
class FileNotificationService final : public NotificationService {
  public:
    // An empty path means the notification file of the data folder.
    explicit FileNotificationService(std::filesystem::path file = {});

    void registerChannel(const NotificationChannel& channel) override;
    std::optional<int> schedule(const Notification& notification) override;
    void cancelAll() override;
    std::vector<ScheduledNotification> scheduled() const override { return scheduled_; }

    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    bool store() const;

    std::filesystem::path file_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    int nextId_ = 1;
};

// The platform's service.
std::unique_ptr<NotificationService> makeNotificationService();

}  // namespace adapters
