/*
 * Runs DeviceIdLibrary against a fake native context and checks that answers, missing results and
 * exceptions reach the caller as expected. The factory registry and the library's context are
 * shared by the whole process, so the fixture clears both before and after each test; a context
 * left by one test would otherwise serve the next.
 */
#include "kivora/deviceid/DeviceIdLibrary.h"

#include "platform/system/NativeExtensions.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using kivora::deviceid::DeviceIdLibrary;

namespace {

class FakeDeviceId : public platform::ExtensionContext {
public:
    std::optional<std::string> call(const std::string& name, const std::vector<std::string>& args) override {
        // The call is logged before any answer or throw, so the failing getCountry still appears
        // in the list. Just the first argument is kept: goToNookStore with "2940001" becomes
        // "goToNookStore(2940001)".
        calls.push_back(name + "(" + (args.empty() ? "" : args[0]) + ")");
        if (name == "getDeviceId") return "abc123";
        if (name == "getCountry") throw std::runtime_error("extension failed");
        return std::nullopt;
    }
    std::vector<std::string> calls;
};

class DeviceIdLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::NativeExtensions::clear();
        DeviceIdLibrary::resetContext();
    }
    void TearDown() override {
        platform::NativeExtensions::clear();
        DeviceIdLibrary::resetContext();
    }
};

TEST_F(DeviceIdLibraryTest, WithoutTheExtensionEveryCallAnswersEmpty) {
    DeviceIdLibrary library;
    EXPECT_EQ(library.getDeviceId(), "");
    EXPECT_EQ(library.getDeviceModel(), "");
    EXPECT_EQ(library.getCountry(), "");
    EXPECT_EQ(library.goToNookStore("2940000000000"), "");
}

TEST_F(DeviceIdLibraryTest, OneContextServesEveryInstanceAndPassesCallsOn) {
    int made = 0;
    // Starts as "unset" so that an empty type passed by the library can be told from a factory
    // that never ran.
    std::string contextType = "unset";
    auto fake = std::make_shared<FakeDeviceId>();
    platform::NativeExtensions::registerFactory(DeviceIdLibrary::EXTENSION_ID, [&](const std::string& type) {
        ++made;
        contextType = type;
        return fake;
    });
    DeviceIdLibrary first, second;
    EXPECT_EQ(first.getDeviceId(), "abc123");
    EXPECT_EQ(second.getDeviceModel(), ""); // no result from the native side
    EXPECT_EQ(second.goToNookStore("2940001"), "");
    EXPECT_THROW(first.getCountry(), std::runtime_error); // failures reach the caller
    EXPECT_EQ(made, 1);
    EXPECT_EQ(contextType, ""); // the device-id extension takes no context type
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"getDeviceId()", "getDeviceModel()",
                                                     "goToNookStore(2940001)", "getCountry()"}));
}

} // namespace
