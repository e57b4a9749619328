/*
 * Maps the runtime's operating-system text to a numeric code and caches it until the facts are
 * replaced or reset() is called.
 */
#include "kivora/mobile/util/Device.h"

#include "platform/runtime/RuntimeFacts.h"

#include <optional>

namespace kivora::mobile {

namespace {
// The empty optional means "not worked out yet", which the code 0 could not express: an UNKNOWN
// result is cached too.
std::optional<unsigned>& kept() {
    static std::optional<unsigned> code;
    return code;
}

std::shared_ptr<const platform::RuntimeFacts>& facts() {
    static std::shared_ptr<const platform::RuntimeFacts> given;
    return given;
}
} // namespace

unsigned Device::osFor(const std::string& versionText) {
    // Order matters: an iOS text may also hold "AND".
    if (versionText.find("IOS") != std::string::npos) return IOS;
    // The search is case-sensitive, so "Android" would end as UNKNOWN.
    if (versionText.find("QNX") != std::string::npos) return BLACKBERRY;
    if (versionText.find("AND") != std::string::npos) return ANDROID;
    return UNKNOWN;
}

void Device::setRuntimeFacts(std::shared_ptr<const platform::RuntimeFacts> given) {
    facts() = std::move(given);
    // A code worked out from the previous facts would otherwise live on.
    kept().reset();
}

unsigned Device::os() {
    auto& code = kept();
    if (!code)
        code = osFor(facts() ? facts()->operatingSystem() : platform::RuntimeFacts::hostOperatingSystem());
    return *code;
}

void Device::reset() {
    kept().reset();
}

} // namespace kivora::mobile
