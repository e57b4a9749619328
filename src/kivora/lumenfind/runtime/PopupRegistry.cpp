#include "kivora/lumenfind/runtime/PopupRegistry.h"

#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/ui/PopupManager.h"

namespace kivora::lumenfind {

std::map<std::string, PopupRegistry::Factory>& PopupRegistry::factories() {
    static std::map<std::string, Factory> map;
    return map;
}

void PopupRegistry::registerPopup(const std::string& popupClass, Factory factory) {
    factories()[popupClass] = std::move(factory);
}

bool PopupRegistry::has(const std::string& popupClass) {
    return factories().count(popupClass) != 0;
}

std::shared_ptr<platform::DisplayObject>
PopupRegistry::open(const std::string& popupClass, const std::shared_ptr<platform::DisplayObject>& parent,
                    bool modal, const std::any& data) {
    auto it = factories().find(popupClass);
    if (it == factories().end()) {
        platform::Log::warning("popups", "no popup named " + popupClass);
        return nullptr;
    }
    auto popup = it->second(data);
    if (!popup) return nullptr;
    // The popup layer is the application's, found in its bean context.
    auto context = RuntimeInjector::context();
    auto layer = context ? context->get<platform::PopupManager>() : nullptr;
    if (!layer) {
        platform::Log::warning("popups", "no popup layer to open " + popupClass + " on");
        return popup;
    }
    layer->addPopup(popup, parent, modal);
    return popup;
}

void PopupRegistry::clear() {
    factories().clear();
}

} // namespace kivora::lumenfind
