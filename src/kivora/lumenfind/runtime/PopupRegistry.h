#pragma once
// Opens popups by id, so that code which opens a popup needs no header of the popup itself. It is the
// one way a game popup reaches the popup layer.

#include "kivora/lumenfind/runtime/PopupId.h"

#include <any>
#include <functional>
#include <map>
#include <memory>

namespace platform {
class DisplayObject;
}

namespace kivora::lumenfind {

class PopupRegistry {
public:
    // Makes the popup; the data is whatever the opener passes (often nothing).
    using Factory = std::function<std::shared_ptr<platform::DisplayObject>(const std::any& data)>;

    static void registerPopup(PopupId id, Factory factory);
    static bool has(PopupId id);
    // Makes the popup and opens it through the popup layer over the parent (none: the whole
    // application). An id without a factory is logged and nothing opens; the popup is answered otherwise.
    static std::shared_ptr<platform::DisplayObject>
    open(PopupId id, const std::shared_ptr<platform::DisplayObject>& parent = nullptr, bool modal = false,
         const std::any& data = {});
    // Opens a popup its owner made itself (the alert's one box) through the same popup layer; true
    // when the layer holds it open. Without a layer it is logged under its class name.
    static bool open(const std::shared_ptr<platform::DisplayObject>& popup, const char* popupClass,
                     const std::shared_ptr<platform::DisplayObject>& parent = nullptr, bool modal = false);
    // Forgets every factory (tests).
    static void clear();

private:
    static std::map<PopupId, Factory>& factories();
};

} // namespace kivora::lumenfind
