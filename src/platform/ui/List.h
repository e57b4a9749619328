#pragma once
// A group that shows one item renderer per item of its data provider, made by a renderer factory
// and laid out by the group's layout; renderers are made again when the provider or factory changes.

#include "platform/ui/Group.h"
#include "platform/ui/IItemRenderer.h"

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class List : public Group {
public:
    static constexpr const char* DATA_PROVIDER_CHANGE = "dataProviderChange";
    using RendererFactory = std::function<std::shared_ptr<DisplayObject>(const std::any& item)>;

    void setDataProvider(std::vector<std::any> items);
    const std::vector<std::any>& dataProvider() const { return m_items; }
    void setItemRendererFactory(RendererFactory factory);
    // The renderers as made at the last commit, in item order.
    const std::vector<std::shared_ptr<DisplayObject>>& renderers() const { return m_renderers; }

protected:
    void commitProperties() override;

private:
    std::vector<std::any> m_items;
    RendererFactory m_factory;
    std::vector<std::shared_ptr<DisplayObject>> m_renderers;
    bool m_renderersInvalid = false;
};

} // namespace platform
