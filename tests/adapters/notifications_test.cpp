/*
 * Tests a notification service whose plan is a JSON file, by reading that file directly and by
 * opening a second service on it. A channel has to be registered before a notification naming it
 * can be scheduled. Channels, scheduled entries and the id counter are expected to outlive the
 * service object.
 */
#include "adapters/notifications.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "test_support.hpp"

namespace adapters {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

const NotificationChannel kChannel{"quillmar_squid", "quillmar channel", "quillmar channel", 3};

// The channel id here must equal the one in kChannel, or schedule refuses the notification. The
// repeat of 24h shows up in the plan as 86400 seconds.
Notification reminder(std::chrono::system_clock::time_point first) {
    return {"Your squid is hungry!", "Come back", "icon_s", "quillmar_squid", first, 24h};
}

TEST(NotificationsTest, ThePlanIsWrittenToTheFile) {
    const TempFolder folder;
    FileNotificationService service(folder / "notifications.json");
    service.registerChannel(kChannel);
    // A time of whole seconds, so that it can be compared exactly with the Unix seconds in the
    // file.
    const auto first = std::chrono::system_clock::from_time_t(1714642200);
    const std::optional<int> id = service.schedule(reminder(first));
    ASSERT_TRUE(id.has_value());

    const auto plan = nlohmann::json::parse(testing::readBytes(folder / "notifications.json"));
    ASSERT_EQ(plan["scheduled"].size(), 1u);
    const auto& entry = plan["scheduled"][0];
    EXPECT_EQ(entry["id"], *id);
    EXPECT_EQ(entry["title"], "Your squid is hungry!");
    EXPECT_EQ(entry["text"], "Come back");
    EXPECT_EQ(entry["channel"], "quillmar_squid");
    EXPECT_EQ(entry["first_time_unix"], 1714642200);
    EXPECT_EQ(entry["repeat_interval_seconds"], 86400);
    EXPECT_TRUE(entry["first_time"].is_string());
    EXPECT_EQ(plan["channels"][0]["id"], "quillmar_squid");
}

TEST(NotificationsTest, CancelAllReachesWhatEarlierRunsScheduled) {
    const TempFolder folder;
    const auto file = folder / "notifications.json";
    const auto now = std::chrono::system_clock::from_time_t(1714642200);
    int firstId = 0;
    {
        // The inner block ends this service before the next one opens the file, as an earlier run
        // of the game would have ended.
        FileNotificationService service(file);
        service.registerChannel(kChannel);
        firstId = service.schedule(reminder(now)).value_or(0);
    }
    FileNotificationService service(file);
    ASSERT_EQ(service.scheduled().size(), 1u);
    EXPECT_EQ(service.scheduled()[0].notification.firstTime, now);
    service.cancelAll();
    EXPECT_TRUE(service.scheduled().empty());
    // The channel is not registered again in this run, so scheduling succeeds just because the
    // channel was read back from the plan.
    const std::optional<int> id = service.schedule(reminder(now + 24h));
    ASSERT_TRUE(id.has_value());
    // Cancelling empties the list but must not restart the numbering.
    EXPECT_GT(*id, firstId) << "ids are never reused";
    EXPECT_EQ(FileNotificationService(file).scheduled().size(), 1u);
}

TEST(NotificationsTest, AnUnknownChannelIsRefused) {
    const TempFolder folder;
    FileNotificationService service(folder / "notifications.json");
    EXPECT_EQ(service.schedule(reminder(std::chrono::system_clock::now())), std::nullopt);
    EXPECT_TRUE(service.scheduled().empty());
}

TEST(NotificationsTest, ADamagedPlanStartsEmptyAndIsKeptAside) {
    const TempFolder folder;
    testing::writeBytes(folder / "notifications.json", "{\"scheduled\": [");
    FileNotificationService service(folder / "notifications.json");
    EXPECT_TRUE(service.scheduled().empty());
    service.registerChannel(kChannel);
    EXPECT_TRUE(service.schedule(reminder(std::chrono::system_clock::now())).has_value());
    // Counts the copies set aside. There must be exactly one, holding the damaged bytes unchanged,
    // even though a new plan has been written since.
    int aside = 0;
    for (const auto& [file, bytes] : testing::allFiles(folder.path())) {
        if (file.filename().string().starts_with("notifications.json.damaged-")) {
            ++aside;
            EXPECT_EQ(bytes, "{\"scheduled\": [");
        }
    }
    EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace adapters
