#pragma once
// A container component whose children are measured and placed by a layout (none: where they stand).

#include "platform/ui/LayoutBase.h"
#include "platform/ui/UIComponent.h"

#include <memory>
#include <vector>

namespace platform {

class Group : public UIComponent {
public:
    void setLayout(std::shared_ptr<LayoutBase> layout);
    const std::shared_ptr<LayoutBase>& layout() const { return m_layout; }
    // The children that take part in the layout, in order.
    std::vector<std::shared_ptr<DisplayObject>> layoutElements() const;
    // The laid-out size of the content (what a scroller scrolls over).
    float contentWidth() const { return m_contentWidth; }
    float contentHeight() const { return m_contentHeight; }

protected:
    void measure() override;
    void updateDisplayList(float width, float height) override;
    void childrenChanged() override;

private:
    void targetLayout();

    std::shared_ptr<LayoutBase> m_layout;
    bool m_layoutTargeted = false;
    float m_contentWidth = 0, m_contentHeight = 0;
};

} // namespace platform
