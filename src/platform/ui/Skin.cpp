/*
 * Keeps a skin's named parts: storing a null part drops the name, and looking up an unknown name
 * gives null.
 */
#include "platform/ui/Skin.h"

namespace platform {

void Skin::setPart(const std::string& name, std::shared_ptr<DisplayObject> part) {
    if (part)
        m_parts[name] = std::move(part);
    else
        m_parts.erase(name);
}

std::shared_ptr<DisplayObject> Skin::part(const std::string& name) const {
    auto it = m_parts.find(name);
    return it == m_parts.end() ? nullptr : it->second;
}

} // namespace platform
