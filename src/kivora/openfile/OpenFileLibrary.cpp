#include "kivora/openfile/OpenFileLibrary.h"

#include "platform/system/ExtensionStatusEvent.h"
#include "platform/system/NativeExtensions.h"

#include <memory>

namespace kivora::openfile {

namespace {
struct SharedContext {
    bool made = false;
    std::shared_ptr<platform::ExtensionContext> context;
};

SharedContext& shared() {
    static SharedContext s;
    return s;
}

// One context for the whole process, made at the first call; absent on machines without the extension.
const std::shared_ptr<platform::ExtensionContext>& context() {
    auto& s = shared();
    if (!s.made) {
        s.context = platform::NativeExtensions::createContext(OpenFileLibrary::EXTENSION_ID);
        s.made = true;
    }
    return s.context;
}
} // namespace

void OpenFileLibrary::resetContext() {
    shared() = SharedContext{};
}

bool OpenFileLibrary::openFile(const std::string& functionName, const std::string& action,
                               const std::string& cat, const std::string& file, const std::string& type,
                               const std::string& url) {
    const auto& ctx = context();
    if (!ctx) return false;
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
