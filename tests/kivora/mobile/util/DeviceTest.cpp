#include "kivora/mobile/util/Device.h"

#include "platform/runtime/RuntimeFacts.h"

#include <gtest/gtest.h>

using kivora::mobile::Device;
using platform::RuntimeFacts;

namespace {

TEST(DeviceTest, TellsSystemsApartFromTheRuntimeText) {
    const struct {
        const char* text;
        unsigned os;
    } cases[] = {
        {"AND 13", Device::ANDROID},
        {"AND 13,0,0,1", Device::ANDROID},
        {"IOS 16.0", Device::IOS},
        {"IOS 16 AND more", Device::IOS}, // iOS is tested first
        {"QNX 7.1", Device::BLACKBERRY},
        {"QNX AND", Device::BLACKBERRY},
        {"Linux 6.1.0-18-amd64", Device::UNKNOWN},
        {"Windows 10", Device::UNKNOWN},
        {"", Device::UNKNOWN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Device::osFor(c.text), c.os) << '"' << c.text << '"';
}

TEST(DeviceTest, ReadsTheRuntimeOnceAndKeepsTheAnswer) {
    RuntimeFacts::resetCurrent();
    Device::reset();
    RuntimeFacts::current().setOperatingSystem("AND 13");
    EXPECT_EQ(Device::os(), Device::ANDROID);
    RuntimeFacts::current().setOperatingSystem("IOS 16.0");
    EXPECT_EQ(Device::os(), Device::ANDROID);
    Device::reset();
    EXPECT_EQ(Device::os(), Device::IOS);
    Device::reset();
    RuntimeFacts::resetCurrent();
}

TEST(DeviceTest, ThisDesktopIsNeitherIosNorAndroid) {
    RuntimeFacts::resetCurrent();
    Device::reset();
    EXPECT_EQ(Device::os(), Device::UNKNOWN) << RuntimeFacts::current().operatingSystem();
    Device::reset();
}

} // namespace
