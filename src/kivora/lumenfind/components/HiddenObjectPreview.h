#pragma once
// Base of the objects panel's entries: a renderer that carries one hidden object, so a tap on it tells
// which object was meant.

#include "kivora/lumenfind/components/BeanGroup.h"
#include "platform/ui/IItemRenderer.h"

#include <memory>

namespace kivora::lumenfind {

class IHiddenObject;

class HiddenObjectPreview : public BeanGroup, public platform::IItemRenderer {
public:
    static constexpr const char* DATA_CHANGE = "dataChange";

    ~HiddenObjectPreview() override;

    const std::shared_ptr<IHiddenObject>& data() const { return m_data; }
    // Another object (not nothing) is shown; sends "dataChange".
    void setData(std::shared_ptr<IHiddenObject> object);
    void setData(const std::any& data) override;

protected:
    virtual void showObject() {}
    // The check mark follows the object's found flag.
    void bindFound(std::shared_ptr<platform::DisplayObject> checkImage);

private:
    std::shared_ptr<IHiddenObject> m_data;
    std::weak_ptr<platform::DisplayObject> m_check;
    platform::Connection m_foundListener;
};

} // namespace kivora::lumenfind
