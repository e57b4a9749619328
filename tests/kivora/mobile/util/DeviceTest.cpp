/*
 * Checks how Device maps an operating system text to one of its constants, and that the first
 * result is kept until reset().
 */
#include "kivora/mobile/util/Device.h"

#include "platform/runtime/RuntimeFacts.h"

#include <gtest/gtest.h>

using kivora::mobile::Device;
using platform::RuntimeFacts;

namespace {

// The order of the tests matters when a text holds two marks: "QNX AND" gives BlackBerry, so QNX
// is looked for before AND.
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
    auto facts = std::make_shared<RuntimeFacts>();
    facts->setOperatingSystem("AND 13");
    Device::setRuntimeFacts(facts);
    EXPECT_EQ(Device::os(), Device::ANDROID);
    facts->setOperatingSystem("IOS 16.0");
    // The same facts object now names iOS, but the kept answer stands; it is read again after
    // reset().
    EXPECT_EQ(Device::os(), Device::ANDROID);
    Device::reset();
    EXPECT_EQ(Device::os(), Device::IOS);
    Device::setRuntimeFacts(nullptr);
}

// The outcome depends on the machine: it holds where the host's system text carries none of the
// known marks.
TEST(DeviceTest, ThisDesktopIsNeitherIosNorAndroid) {
    Device::setRuntimeFacts(std::make_shared<RuntimeFacts>());
    EXPECT_EQ(Device::os(), Device::UNKNOWN) << RuntimeFacts::hostOperatingSystem();
    Device::setRuntimeFacts(nullptr);
    EXPECT_EQ(Device::os(), Device::UNKNOWN) << "without facts, this machine's system";
}

} // namespace
