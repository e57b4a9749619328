#pragma once
// Opens popups by class name, so that code which opens a popup needs no header of the popup itself.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {
class DisplayObject;
}

namespace kivora::lumenfind {

class PopupRegistry {
public:
    // Makes the popup; the data is whatever the opener passes (often nothing).
    using Factory = std::function<std::shared_ptr<platform::DisplayObject>(const std::any& data)>;

    static void registerPopup(const std::string& popupClass, Factory factory);
    static bool has(const std::string& popupClass);
    // Makes the popup and opens it through the popup layer over the parent (none: the whole
    // application). An unknown class is logged and nothing opens; the popup is answered otherwise.
    static std::shared_ptr<platform::DisplayObject>
    open(const std::string& popupClass, const std::shared_ptr<platform::DisplayObject>& parent = nullptr,
         bool modal = false, const std::any& data = {});
    // Forgets every factory (tests).
    static void clear();

private:
    static std::map<std::string, Factory>& factories();
};

} // namespace kivora::lumenfind
