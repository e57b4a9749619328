/*
 * Answers the extension's call by opening the file through the system, and reports a failure
 * twice: at once as "false", then as a status event.
 */
#include "kivora/openfile/OpenFileStandIn.h"

#include "kivora/openfile/OpenFileLibrary.h"
#include "platform/system/ExtensionStatusEvent.h"
#include "platform/system/NativeExtensions.h"
#include "platform/system/UrlOpener.h"
#include "platform/timing/Clock.h"

namespace kivora::openfile {

namespace {
constexpr std::size_t FILE_ARGUMENT = 2;
}

std::optional<std::string> OpenFileStandIn::call(const std::string& functionName,
                                                 const std::vector<std::string>& args) {
    // No answer at all for an unknown function, which OpenFileLibrary::openFile turns into false.
    if (functionName != "openFile") return std::nullopt;
    if (args.size() > FILE_ARGUMENT && platform::UrlOpener::openAssetFile(args[FILE_ARGUMENT])) return "true";
    // The object may be destroyed before the delayed call runs; the expired token then stops it
    // from touching this.
    std::weak_ptr<int> alive = m_alive;
    platform::Clock::current().callLater([this, alive] {
        if (alive.expired()) return;
        platform::ExtensionStatusEvent failed("ERROR", "FILE_NOT_OPENED");
        dispatchEvent(failed);
    });
    return "false";
}

void OpenFileStandIn::install() {
    if (platform::NativeExtensions::isAvailable(OpenFileLibrary::EXTENSION_ID)) return;
    platform::NativeExtensions::registerFactory(OpenFileLibrary::EXTENSION_ID,
                                                [] { return std::make_shared<OpenFileStandIn>(); });
}

} // namespace kivora::openfile
