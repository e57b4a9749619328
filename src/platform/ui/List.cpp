/*
 * Rebuilds the item renderers as a whole in the commit pass. The setters only store their value
 * and raise a flag, so a new provider and a new factory set in the same turn cost one rebuild.
 */
#include "platform/ui/List.h"

#include "platform/log/Log.h"

#include <exception>

namespace platform {

void List::setDataProvider(std::vector<std::any> items) {
    m_items = std::move(items);
    m_renderersInvalid = true;
    invalidateProperties();
    // Sent before the commit: renderers() still holds the old ones while listeners run.
    Event e(DATA_PROVIDER_CHANGE);
    dispatchEvent(e);
}

void List::setItemRendererFactory(RendererFactory factory) {
    m_factory = std::move(factory);
    m_renderersInvalid = true;
    invalidateProperties();
}

void List::commitProperties() {
    Group::commitProperties();
    if (!m_renderersInvalid) return;
    m_renderersInvalid = false;
    for (auto& r : m_renderers)
        removeChild(r);
    m_renderers.clear();
    if (!m_factory) return;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        std::shared_ptr<DisplayObject> r;
        try {
            r = m_factory(m_items[i]);
        } catch (const std::exception& ex) {
            Log::error("ui", std::string("item renderer could not be made: ") + ex.what());
        }
        // An item without a renderer is left out, so places can shift: if item 1 of three fails,
        // renderers()[1] shows item 2.
        if (!r) continue;
        if (auto* ir = dynamic_cast<IItemRenderer*>(r.get())) {
            ir->setItemIndex(int(i));
            ir->setData(m_items[i]);
        }
        m_renderers.push_back(r);
        addChild(r);
    }
}

} // namespace platform
