/*
 * Turns a list of hidden objects into a two-column grid of ImagePreview tiles over a background
 * picture. The list control and its renderer are set up in the constructor, so setDataProvider()
 * can be called before createChildren(). Each object travels as a std::any, which the renderer
 * factory hands to a new preview.
 */
#include "kivora/lumenfind/components/gameView/imageMode/ImagePreviewHolder.h"

#include "kivora/lumenfind/components/gameView/imageMode/ImagePreview.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"
#include "platform/ui/List.h"
#include "platform/ui/TileLayout.h"

namespace kivora::lumenfind {

ImagePreviewHolder::ImagePreviewHolder() {
    m_dataGroup = std::make_shared<platform::List>();
    m_dataGroup->setName("dataGroup");
    auto layout = std::make_shared<platform::TileLayout>();
    // Two tiles of 145 and the gap of 10 make a row 300 wide.
    layout->setRequestedColumnCount(2);
    layout->setHorizontalGap(10);
    layout->setVerticalGap(10);
    m_dataGroup->setLayout(layout);
    m_dataGroup->setItemRendererFactory([](const std::any& item) -> std::shared_ptr<platform::DisplayObject> {
        auto preview = std::make_shared<ImagePreview>();
        preview->setData(item);
        return preview;
    });
    m_dataGroup->setX(25);
    m_dataGroup->setY(10);
}

ImagePreviewHolder::~ImagePreviewHolder() = default;

void ImagePreviewHolder::createChildren() {
    m_background = std::make_shared<platform::Bitmap>();
    m_background->setBundleSource(SkinAssets::IMAGE_HOLDER_BACKGROUND.bundle(),
                                  SkinAssets::IMAGE_HOLDER_BACKGROUND.key());
    m_background->setMouseEnabled(false);
    addChild(m_background);
    addChild(m_dataGroup);
}

void ImagePreviewHolder::setDataProvider(const HiddenObjectList& list) {
    // An equal list is passed on again only while the group is still empty.
    if (list == m_dataProvider && !m_dataGroup->dataProvider().empty()) return;
    m_dataProvider = list;
    m_dataGroup->setDataProvider(std::vector<std::any>(list.begin(), list.end()));
}

} // namespace kivora::lumenfind
