#pragma once

#include <memory>

#include "adapters/notifications.hpp"
#include "core/collaborators.hpp"
#include "engine/component.hpp"

namespace services {

// Keeps one daily reminder planned: 24 hours after the latest start (or the latest change
// of the reminder switch), then every day, while the player allows reminders.
class PushManager final : public engine::Component, public core::PushScheduler {
  public:
    static constexpr const char* kChannelId = "quillmar_squid";
    static constexpr const char* kChannelName = "quillmar channel";

    void setPush() override;

    // The device's notification service (the desktop one keeps its plan in a file of the
    // save folder); tests may hand in their own.
    adapters::NotificationService& service();
    void setService(std::unique_ptr<adapters::NotificationService> service) {
        service_ = std::move(service);
    }

  private:
    std::unique_ptr<adapters::NotificationService> service_;
};

}  // namespace services
