/*
 * Checks the registry that creates native extension contexts by id. Without a registered factory
 * an id gives a null context, which is the normal case on the desktop. With one, createContext
 * makes a context that answers calls and sends status events, while sharedContext makes one and
 * remembers it until it is reset.
 */
#include "platform/system/NativeExtensions.h"

#include "platform/system/ExtensionStatusEvent.h"

#include <gtest/gtest.h>

using platform::ExtensionContext;
using platform::ExtensionStatusEvent;
using platform::NativeExtensions;

namespace {

class EchoContext : public ExtensionContext {
public:
    std::optional<std::string> call(const std::string& functionName,
                                    const std::vector<std::string>& args) override {
        // An empty optional means that the function is unknown, which differs from an answer that
        // is an empty string.
        if (functionName != "getDeviceId") return std::nullopt;
        return args.empty() ? "dev" : "dev-" + args[0];
    }
};

class NativeExtensionsTest : public ::testing::Test {
protected:
    // Factories are process-wide, so they are removed before the next test, which may expect the
    // same id to be absent.
    void TearDown() override { NativeExtensions::clear(); }
};

TEST_F(NativeExtensionsTest, TheMakersExtensionsAreAbsentOnTheDesktop) {
    for (const char* id : {"com.kivora.deviceid.DeviceIdContext", "com.kivora.openfile.OpenFileContext"}) {
        EXPECT_FALSE(NativeExtensions::isAvailable(id)) << id;
        EXPECT_EQ(NativeExtensions::createContext(id), nullptr) << id;
    }
}

TEST_F(NativeExtensionsTest, ARegisteredExtensionAnswersCallsAndSendsStatusNotices) {
    NativeExtensions::registerFactory("com.kivora.deviceid.DeviceIdContext",
                                      [] { return std::make_shared<EchoContext>(); });
    auto context = NativeExtensions::createContext("com.kivora.deviceid.DeviceIdContext");
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->call("getDeviceId", {}), "dev");
    EXPECT_EQ(context->call("getDeviceId", {"x"}), "dev-x");
    EXPECT_EQ(context->call("unknown", {}), std::nullopt);

    std::string seen;
    // The connection is held in a variable so that the listener is still attached when the notice
    // is sent.
    auto connection = context->on<ExtensionStatusEvent>(
        ExtensionStatusEvent::STATUS, [&](ExtensionStatusEvent& e) { seen = e.code + "/" + e.level; });
    ExtensionStatusEvent notice("FILE_OPENED", "status");
    context->dispatchEvent(notice);
    EXPECT_EQ(seen, "FILE_OPENED/status");

    NativeExtensions::unregister("com.kivora.deviceid.DeviceIdContext");
    EXPECT_EQ(NativeExtensions::createContext("com.kivora.deviceid.DeviceIdContext"), nullptr);
}

// The null result is remembered as well: registering a factory afterwards changes nothing until
// the reset. Then the first request makes one context, the second returns the same one, and only
// another reset raises the count to 2.
TEST_F(NativeExtensionsTest, TheSharedContextIsMadeOnceEvenWhenAbsentUntilReset) {
    const std::string id = "com.kivora.test.SharedContext";
    int made = 0;
    NativeExtensions::resetSharedContext(id);
    EXPECT_EQ(NativeExtensions::sharedContext(id), nullptr);
    NativeExtensions::registerFactory(id, [&] {
        ++made;
        return std::make_shared<EchoContext>();
    });
    EXPECT_EQ(NativeExtensions::sharedContext(id), nullptr); // an absent extension is not asked for again
    NativeExtensions::resetSharedContext(id);
    auto first = NativeExtensions::sharedContext(id);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NativeExtensions::sharedContext(id), first);
    EXPECT_EQ(made, 1);
    NativeExtensions::resetSharedContext(id);
    // The variable first still owns the old context, so the new one cannot have the same address
    // by chance.
    EXPECT_NE(NativeExtensions::sharedContext(id), first);
    EXPECT_EQ(made, 2);
    NativeExtensions::resetSharedContext(id);
}

} // namespace
