/*
 * Builds the daily reminder in the game's current language and hands it to a notification service
 * that is created on first use.
 */
#include "services/push_manager.hpp"

#include <chrono>

#include "adapters/localization.hpp"
#include "adapters/preferences.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "engine/scene.hpp"

namespace services {

adapters::NotificationService& PushManager::service() {
    if (!service_) service_ = std::make_unique<adapters::FileNotificationService>();
    return *service_;
}

// Every start cancels the plan and makes it again, so the reminder comes a day after the
// player last played.
void PushManager::setPush() {
    core::GameManager* gm = core::GameManager::getGm();
    if (!gm) return;
    adapters::NotificationService& notifications = service();
    adapters::Notification reminder;
    reminder.title = gm->localization().translate("push_title");
    reminder.text = gm->localization().translate("push_desc");
    notifications.registerChannel({kChannelId, kChannelName, kChannelName, 3});
    // Runs before the switch is read, so turning reminders off also drops the one already planned.
    notifications.cancelAll();
    if (gm->prefs().getInt(core::kPrefCfgNoti, core::kPrefCfgNotiDefault) != 1) return;
    reminder.smallIcon = "icon_s";
    reminder.channel = kChannelId;
    // Wall time, as the scene's game clock stands still during a pause: a start at 18:00 on Monday
    // plans Tuesday 18:00.
    reminder.firstTime = scene().wallClock().now() + std::chrono::hours(24);
    reminder.repeatInterval = std::chrono::hours(24);
    // Without an id from the service, the preferences keep the earlier one.
    if (const auto id = notifications.schedule(reminder))
        gm->prefs().setInt(core::kPrefCfgNotiId, *id);
}

}  // namespace services
