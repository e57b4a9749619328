#pragma once
// The objects panel's content in image mode: the pictures of the sought set, two to a row.

#include "kivora/lumenfind/components/BeanGroup.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"

namespace platform {
class Bitmap;
class List;
} // namespace platform

namespace kivora::lumenfind {

class ImagePreviewHolder : public BeanGroup {
public:
    ImagePreviewHolder();
    ~ImagePreviewHolder() override;

    const HiddenObjectList& dataProvider() const { return m_dataProvider; }
    // Hands the list to the previews when it is a different list.
    void setDataProvider(const HiddenObjectList& list);
    const std::shared_ptr<platform::List>& dataGroup() const { return m_dataGroup; }

protected:
    void createChildren() override;

private:
    HiddenObjectList m_dataProvider;
    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<platform::List> m_dataGroup;
};

} // namespace kivora::lumenfind
