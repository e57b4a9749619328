/*
 * Keeps one factory per popup id and turns an id into an open popup: look up the factory, run it
 * with the caller's data, hand the result to the popup layer. Factories must be registered before
 * the first open.
 */
#include "kivora/lumenfind/runtime/PopupRegistry.h"

#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/ui/PopupManager.h"

#include <string>

namespace kivora::lumenfind {

// A function-local static, so the map exists even for a registration made during start-up.
std::map<PopupId, PopupRegistry::Factory>& PopupRegistry::factories() {
    static std::map<PopupId, Factory> map;
    return map;
}

// A second registration under the same id replaces the first.
void PopupRegistry::registerPopup(PopupId id, Factory factory) {
    factories()[id] = std::move(factory);
}

bool PopupRegistry::has(PopupId id) {
    return factories().count(id) != 0;
}

std::shared_ptr<platform::DisplayObject>
PopupRegistry::open(PopupId id, const std::shared_ptr<platform::DisplayObject>& parent, bool modal,
                    const std::any& data) {
    auto it = factories().find(id);
    if (it == factories().end()) {
        platform::Log::warning("popups", std::string("no popup named ") + nameOf(id));
        return nullptr;
    }
    auto popup = it->second(data);
    // A factory may answer null; then nothing is opened and null is returned. Otherwise the popup
    // is returned even if the layer did not open it.
    if (popup) open(popup, nameOf(id), parent, modal);
    return popup;
}

bool PopupRegistry::open(const std::shared_ptr<platform::DisplayObject>& popup, const char* popupClass,
                         const std::shared_ptr<platform::DisplayObject>& parent, bool modal) {
    // The popup layer is the application's, found in its bean context.
    auto context = RuntimeInjector::context();
    auto layer = context ? context->get<platform::PopupManager>() : nullptr;
    if (!layer) {
        platform::Log::warning("popups", std::string("no popup layer to open ") + popupClass + " on");
        return false;
    }
    layer->addPopup(popup, parent, modal);
    // Asks the layer afterwards, so the answer reflects what it really holds open.
    return layer->isOpen(popup.get());
}

void PopupRegistry::clear() {
    factories().clear();
}

} // namespace kivora::lumenfind
