/*
 * Forwards a call to the shared native extension context and reduces its textual answer to a bool.
 * Status events from that context are sent out again from this object, so listeners need not know
 * the context.
 */
#include "kivora/openfile/OpenFileLibrary.h"

#include "platform/system/ExtensionStatusEvent.h"
#include "platform/system/NativeExtensions.h"

namespace kivora::openfile {

void OpenFileLibrary::resetContext() {
    platform::NativeExtensions::resetSharedContext(EXTENSION_ID);
}

bool OpenFileLibrary::openFile(const std::string& functionName, const std::string& action,
                               const std::string& cat, const std::string& file, const std::string& type,
                               const std::string& url) {
    // One context for the whole process; absent on machines without the extension.
    const auto& ctx = platform::NativeExtensions::sharedContext(EXTENSION_ID, CONTEXT_TYPE);
    if (!ctx) return false;
    // Subscribes before the call, so a notice sent during it is heard. An equal address alone does
    // not prove that the context is the same one, hence the second test.
    if (m_listenedTo != ctx.get() || !m_status.connected()) {
        m_status = ctx->addEventListener(platform::ExtensionStatusEvent::STATUS, [this](platform::Event& e) {
            if (auto* status = dynamic_cast<platform::ExtensionStatusEvent*>(&e)) {
                platform::ExtensionStatusEvent again(status->code, status->level);
                dispatchEvent(again);
            }
        });
        m_listenedTo = ctx.get();
    }
    const auto answer = ctx->call(functionName, {action, cat, file, type, url});
    return answer && (*answer == "true" || *answer == "1");
}

} // namespace kivora::openfile
