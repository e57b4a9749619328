/*
 * Pins down the rewarded-video service from two sides: the desktop one, which reports no support,
 * refuses to play and sends no finished notice, and a fake whose finishAd() the test calls by
 * hand. The second test shows that a notice goes to the listeners registered when it starts, and
 * that resetting a Connection ends its listener.
 */
#include "platform/system/UnsupportedVideoAdService.h"

#include "support/FakeVideoAdService.h"

#include <gtest/gtest.h>

using platform::Connection;
using platform::Event;
using platform::VideoAdEvent;
using platform::VideoAdService;

namespace {

TEST(VideoAdServiceTest, TheDesktopServiceIsUnsupportedAndNeverRewards) {
    platform::UnsupportedVideoAdService service;
    EXPECT_FALSE(service.isSupported());
    service.create({"com.kivora.lumenfind.android", "com.kivora.lumenfind.android"});
    EXPECT_FALSE(service.isAdAvailable());
    bool finished = false;
    auto c = service.addEventListener(VideoAdEvent::AD_FINISHED, [&](Event&) { finished = true; });
    EXPECT_FALSE(service.playRewarded(false));
    EXPECT_FALSE(finished);
}

TEST(VideoAdServiceTest, AFakeSendsTheFinishedNoticeToTheListenersRegisteredThen) {
    auto fake = std::make_shared<platform::test::FakeVideoAdService>();
    VideoAdService& service = *fake;
    ASSERT_TRUE(service.isSupported());
    ASSERT_TRUE(service.playRewarded(false));
    EXPECT_EQ(fake->playArguments, std::vector<bool>{false});

    int first = 0, second = 0, late = 0;
    // Declared outside the listener so that the late registration outlives the notice that makes
    // it; connected() then keeps the second finishAd() from registering another.
    Connection lateConnection;
    Connection a = service.addEventListener(VideoAdEvent::AD_FINISHED, [&](Event&) {
        ++first;
        // Registered during the notice: not part of this one.
        if (!lateConnection.connected())
            lateConnection = service.addEventListener(VideoAdEvent::AD_FINISHED, [&](Event&) { ++late; });
    });
    Connection b = service.addEventListener(VideoAdEvent::AD_FINISHED, [&](Event&) { ++second; });
    fake->finishAd();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(late, 0);

    b.reset(); // a closed offer stops listening
    fake->finishAd();
    EXPECT_EQ(second, 1);
    // Just one call, from the second notice.
    EXPECT_EQ(late, 1);
}

} // namespace
