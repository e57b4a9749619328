/*
 * Checks that reminders are kept by code in one private file, from which any later manager reads
 * them. Creating a second LocalNotifications acts as a new launch and shows what has really
 * reached the file, while the first manager shows its own current view. The two agree after each
 * plain change and differ only while a batch is open.
 */
#include "platform/system/LocalNotifications.h"

#include "platform/files/Files.h"
#include "support/LogCapture.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

using platform::Files;
using platform::LocalNotification;
using platform::LocalNotifications;
using platform::test::LogCapture;
using platform::test::ScopedPrivateStorage;

namespace {

// Everything but body and fireDate is fixed, so two calls with the same arguments give reminders
// that compare equal as JSON.
LocalNotification reminder(const std::string& body, platform::TimeMs fireDate) {
    LocalNotification n;
    n.actionLabel = "Ok";
    n.body = body;
    n.title = "Lumenfind";
    n.iconType = "alert";
    n.playSound = true;
    n.vibrate = true;
    n.numberAnnotation = 1;
    n.fireDate = fireDate;
    // The nested braces make a JSON object with one key, since the inner pair starts with a
    // string.
    n.actionData = {{"sampleData", "Test notification"}};
    return n;
}

class LocalNotificationsTest : public ::testing::Test {
protected:
    ScopedPrivateStorage storage;
};

TEST_F(LocalNotificationsTest, AScheduledReminderIsKeptWithAllItsFields) {
    ASSERT_TRUE(LocalNotifications::isSupported());
    // This manager is gone at the end of the statement, so what the next one finds must have been
    // saved.
    LocalNotifications().schedule("NOTIFICATION_CODE_LMF_001", reminder("Play me, please", 1799366400000));

    // Another manager (a later launch) sees it from the file.
    const auto kept = LocalNotifications().scheduled("NOTIFICATION_CODE_LMF_001");
    ASSERT_TRUE(kept);
    // Compared as JSON, which covers every field that toJson writes in one check.
    EXPECT_EQ(kept->toJson(), reminder("Play me, please", 1799366400000).toJson());
    EXPECT_TRUE(Files::readFile(storage / "notifications.json"));
}

TEST_F(LocalNotificationsTest, ScheduleUnderTheSameCodeReplacesAndCancelRemoves) {
    LocalNotifications manager;
    manager.schedule("NOTIFICATION_CODE_LMF_001", reminder("Play me, please", 1));
    manager.cancel("NOTIFICATION_CODE_LMF_001");
    // A code can be used again after its cancel, and the new reminder must not bring back the old
    // body.
    manager.schedule("NOTIFICATION_CODE_LMF_001", reminder("We need your help!", 2));
    manager.schedule("OTHER", reminder("New levels available", 3));
    // Cancelling an unknown code changes nothing; the list below still has both entries.
    manager.cancel("NOT_SCHEDULED");

    EXPECT_EQ(manager.codes(), (std::vector<std::string>{"NOTIFICATION_CODE_LMF_001", "OTHER"}));
    EXPECT_EQ(manager.scheduled("NOTIFICATION_CODE_LMF_001")->body, "We need your help!");
    manager.cancel("OTHER");
    EXPECT_FALSE(manager.scheduled("OTHER"));
    EXPECT_EQ(manager.codes().size(), 1u);
}

TEST_F(LocalNotificationsTest, ChangesInABatchReachTheFileTogetherAtItsEnd) {
    LocalNotifications manager;
    manager.schedule("NOTIFICATION_CODE_LMF_001", reminder("Play me, please", 1));
    {
        // Holds back writing until it is destroyed at the closing brace. The manager's own answers
        // change at once, first to nothing scheduled and then to the new reminder.
        LocalNotifications::Batch batch(manager);
        manager.cancel("NOTIFICATION_CODE_LMF_001");
        EXPECT_FALSE(manager.scheduled("NOTIFICATION_CODE_LMF_001"));
        manager.schedule("NOTIFICATION_CODE_LMF_001", reminder("We need your help!", 2));
        EXPECT_EQ(manager.scheduled("NOTIFICATION_CODE_LMF_001")->body, "We need your help!");
        // The file, as a later launch would find it, still holds the old reminder.
        EXPECT_EQ(LocalNotifications().scheduled("NOTIFICATION_CODE_LMF_001")->body, "Play me, please");
    }
    // The batch has ended, so the file goes from the old reminder to the new one; the cancel alone
    // was never visible there.
    EXPECT_EQ(LocalNotifications().scheduled("NOTIFICATION_CODE_LMF_001")->body, "We need your help!");
    // Outside a batch a single change is written straight away again.
    manager.cancel("NOTIFICATION_CODE_LMF_001");
    EXPECT_FALSE(LocalNotifications().scheduled("NOTIFICATION_CODE_LMF_001"));
}

TEST_F(LocalNotificationsTest, ABrokenFileReadsAsNothingScheduled) {
    // Cut off after the colon, as JSON that cannot be parsed. It is written before the manager
    // exists, so the manager has to meet it on reading.
    ASSERT_TRUE(Files::writePrivate("notifications.json", "{\"NOTIFICATION_CODE_LMF_001\":"));
    LogCapture log;
    LocalNotifications manager;
    EXPECT_TRUE(manager.codes().empty());
    EXPECT_GE(log.problemCount(), 1u);
    // A broken file must not block later use: scheduling works again on the empty list.
    manager.schedule("NOTIFICATION_CODE_LMF_001", reminder("Play me, please", 5));
    EXPECT_EQ(manager.scheduled("NOTIFICATION_CODE_LMF_001")->fireDate, 5);
}

TEST_F(LocalNotificationsTest, MistypedFieldsKeepTheirDefaults) {
    // A number for body and a text for fireDate are passed over one by one, leaving the empty text
    // and 0, while the well-typed title is still taken.
    const auto n = LocalNotification::fromJson({{"body", 7}, {"fireDate", "soon"}, {"title", "Lumenfind"}});
    EXPECT_EQ(n.body, "");
    EXPECT_EQ(n.fireDate, 0);
    EXPECT_EQ(n.title, "Lumenfind");
}

} // namespace
