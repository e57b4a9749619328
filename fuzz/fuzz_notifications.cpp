// "notifications.json", the stand-in's record of scheduled reminders.
#include "FuzzSupport.h"

#include "platform/system/LocalNotifications.h"

// Looks up each code the file yields, then cancels and schedules one reminder, so that changes are
// also made on top of whatever the input left.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = fuzz::freshPrivateDir();
    fuzz::writeFile(dir / platform::LocalNotifications::FILE_NAME, fuzz::bytesOf(data, size));
    platform::LocalNotifications notifications;
    for (const auto& code : notifications.codes())
        (void)notifications.scheduled(code);
    notifications.cancel("reminder");
    notifications.schedule("reminder", platform::LocalNotification{});
    return 0;
}
