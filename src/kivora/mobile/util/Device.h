#pragma once
// Tells iOS, Android and other systems apart, for store links and the rewards button.

#include <memory>
#include <string>

namespace platform {
class RuntimeFacts;
}

namespace kivora::mobile {

class Device {
public:
    static constexpr unsigned UNKNOWN = 0;
    static constexpr unsigned IOS = 1;
    static constexpr unsigned ANDROID = 2;
    static constexpr unsigned BLACKBERRY = 3;

    // The facts whose operating-system text os() reads, handed over once by the application (none:
    // this machine's); forgets the kept code.
    static void setRuntimeFacts(std::shared_ptr<const platform::RuntimeFacts> facts);
    // The code of the system the runtime reports, worked out at the first use and kept.
    static unsigned os();
    // The code for one operating-system text ("AND 13" is ANDROID).
    static unsigned osFor(const std::string& versionText);
    // Forgets the kept code so that the next os() reads the runtime again (tests).
    static void reset();
};

} // namespace kivora::mobile
