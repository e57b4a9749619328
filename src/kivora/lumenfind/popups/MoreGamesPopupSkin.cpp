#include "kivora/lumenfind/popups/MoreGamesPopupSkin.h"

#include "kivora/lumenfind/ads/AdsHandler.h"
#include "kivora/lumenfind/popups/MoreGamesPopup.h"
#include "kivora/lumenfind/popups/TwinScenePopup.h"
#include "kivora/lumenfind/popups/PopupFrame.h"
#include "kivora/lumenfind/resources/LabelAssets.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/spriteSheet/SpriteSheetData.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Label.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/NineSlice.h"
#include "platform/display/Shape.h"
#include "platform/effects/CallAction.h"
#include "platform/effects/Parallel.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Group.h"
#include "platform/ui/VerticalLayout.h"

#include <algorithm>
#include <cmath>

namespace kivora::lumenfind {

namespace {
const platform::Rect SCALE_GRID{25, 60, 600, 280};
// The background's title band, from its top: the close button stands in it, inside the frame.
constexpr float TITLE_BAND = 56;
constexpr float CLOSE_MARGIN = 4;
// The list's well: its corners, in the picture's pixels.
const platform::Rect LIST_GRID{16, 16, 88, 88};

// The list's column stands in the middle of the list's height: six entries fill it, and the waiting
// text alone stands clear of the title band and the close button.
class MiddleColumn : public platform::VerticalLayout {
public:
    void updateDisplayList(const std::vector<std::shared_ptr<platform::DisplayObject>>& elements, float width,
                           float height) const override {
        platform::VerticalLayout::updateDisplayList(elements, width, height);
        const float down = std::floor((height - measure(elements).y) / 2);
        if (down > 0)
            for (const auto& e : elements)
                e->setY(e->y() + down);
    }
};
} // namespace

MoreGamesPopupSkin::MoreGamesPopupSkin() {
    addState("disabled");
    addState("normal");
}

MoreGamesPopupSkin::~MoreGamesPopupSkin() = default;

std::shared_ptr<MoreGamesPopup> MoreGamesPopupSkin::host() const {
    return std::dynamic_pointer_cast<MoreGamesPopup>(hostComponent());
}

void MoreGamesPopupSkin::createChildren() {
    m_popupBack = std::make_shared<platform::Shape>();
    addChild(m_popupBack);
    m_popupContent = std::make_shared<platform::Group>();
    addChild(m_popupContent);

    m_background = std::make_shared<platform::NineSlice>();
    buildBackground();
    m_popupContent->addChild(m_background);
    m_backgroundLabel = std::make_shared<platform::Bitmap>();
    m_popupContent->addChild(m_backgroundLabel);

    // The list stands on a well of its own, the size of the list's area.
    m_listBack = std::make_shared<platform::NineSlice>();
    kivora::mobile::EmbeddedAsset well(BACKGROUND_BUNDLE, LIST_KEY);
    m_listBack->setTexture(well.instantiateTexture());
    m_listBack->setScaleGrid(LIST_GRID);
    m_listBack->setMouseEnabled(false);
    m_popupContent->addChild(m_listBack);

    m_contentGroup = std::make_shared<platform::Group>();
    m_popupContent->addChild(m_contentGroup);
    auto layout = std::make_shared<MiddleColumn>();
    layout->setGap(CONTENT_GAP);
    layout->setHorizontalAlign(platform::HorizontalAlign::Center);
    m_contentGroup->setLayout(layout);
    m_loadingLabel = std::make_shared<platform::Label>(LOADING_TEXT);
    m_loadingLabel->setFontFamily(LabelAssets::fontFamily());
    m_loadingLabel->setFontSize(28);
    m_loadingLabel->setColor(0xFFFFFF);
    // As wide as the list, the words centred in it whatever they say.
    m_loadingLabel->setTextAlign(platform::TextAlign::Center);
    m_loadingLabel->setMultiline(true);
    m_contentGroup->addChild(m_loadingLabel);
    // A picture of the layout; this look has none to show.
    m_extraImage = std::make_shared<platform::Bitmap>();
    m_extraImage->setVisible(false);
    m_contentGroup->addChild(m_extraImage);

    m_sheet = std::make_shared<kivora::mobile::SpriteSheetData>(
        kivora::mobile::EmbeddedAsset(TwinScenePopup::ASSETS_BUNDLE, TwinScenePopup::BUTTONS_PNG),
        kivora::mobile::EmbeddedAsset(TwinScenePopup::ASSETS_BUNDLE, TwinScenePopup::BUTTONS_XML));
    m_closeButton = std::make_shared<kivora::mobile::SpriteSheetButton>();
    m_closeButton->setData(m_sheet);
    m_closeButton->setStyle("frameUp", std::string("close_up"));
    m_closeButton->setStyle("frameDown", std::string("close_down"));
    m_popupContent->addChild(m_closeButton);
    m_listeners += m_closeButton->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) {
        if (auto h = host()) h->close();
    });

    setPart(POPUP_BACK, m_popupBack);
    setPart(POPUP_CONTENT, m_popupContent);
    setPart(BACKGROUND_IMAGE, m_background);
    setPart(BACKGROUND_LABEL, m_backgroundLabel);
    setPart(CONTENT_GROUP, m_contentGroup);
    setPart(LOADING_LABEL, m_loadingLabel);
    setPart(EXTRA_IMAGE, m_extraImage);
    setPart(CLOSE_BUTTON, m_closeButton);
}

void MoreGamesPopupSkin::buildBackground() {
    kivora::mobile::EmbeddedAsset picture(BACKGROUND_BUNDLE, BACKGROUND_KEY);
    m_background->setTexture(picture.instantiateTexture());
    m_background->setScaleGrid(SCALE_GRID);
}

void MoreGamesPopupSkin::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    scaler = context.get<IScaler>();
}

void MoreGamesPopupSkin::postConstruct() {
    if (m_completeEffect) m_completeEffect->stop();
    std::weak_ptr<platform::Group> content = m_popupContent;
    auto show = std::make_shared<platform::CallAction>([content] {
        if (auto c = content.lock()) c->setVisible(true);
    });
    m_completeEffect = PopupFrame::playOpening(*this, m_popupContent, std::move(show), m_listeners);
    invalidateDisplayList();
}

void MoreGamesPopupSkin::preDestroy() {
    if (m_completeEffect) m_completeEffect->stop();
}

void MoreGamesPopupSkin::updateDisplayList(float width, float height) {
    const float appWidth = scaler ? float(scaler->width()) : width;
    const float appHeight = scaler ? float(scaler->height()) : height;
    // The popup covers the screen it was opened over, which may be only part of the window (a strip
    // of level tiles); the dimming and the box are laid out over the window itself.
    const platform::Point window = isOnStage() ? globalToLocal({0, 0}) : platform::Point{0, 0};
    const float coverWidth = std::max(width, appWidth), coverHeight = std::max(height, appHeight);
    PopupFrame::paintBackdrop(graphics(), m_popupBack->graphics(), window.x, window.y, coverWidth,
                              coverHeight);

    const float pad = float(AdsHandler::SIDE_PADDING);
    const float contentWidth = std::max(0.f, appWidth - 2 * pad);
    const float contentHeight = std::max(0.f, appHeight - 2 * pad);
    m_popupContent->setPosition(window.x + pad, window.y + pad);
    // The background follows the content's size.
    m_background->setSize(contentWidth, contentHeight);
    const float listWidth = std::max(0.f, contentWidth - 2 * AdsHandler::INNER_PADDING_SIDES);
    const float listHeight =
        std::max(0.f, contentHeight - AdsHandler::INNER_PADDING_TOP - AdsHandler::INNER_PADDING_BOTTOM);
    m_contentGroup->setPosition(float(AdsHandler::INNER_PADDING_SIDES), float(AdsHandler::INNER_PADDING_TOP));
    m_contentGroup->setSize(listWidth, listHeight);
    m_listBack->setPosition(m_contentGroup->x(), m_contentGroup->y());
    m_listBack->setSize(listWidth, listHeight);
    if (m_loadingLabel->width() != listWidth) {
        m_loadingLabel->setWidth(listWidth);
        m_contentGroup->invalidateSize();
        m_contentGroup->invalidateDisplayList();
    }
    // The close button fits the title band, inside the frame's top right corner.
    const float closeWidth = m_closeButton->preferredWidth(), closeHeight = m_closeButton->preferredHeight();
    const float room = TITLE_BAND - 2 * CLOSE_MARGIN;
    const float closeScale = closeHeight > room ? room / closeHeight : 1.f;
    m_closeButton->setScale(closeScale);
    m_closeButton->setPosition(std::floor(contentWidth - closeWidth * closeScale - 3 * CLOSE_MARGIN),
                               std::floor((TITLE_BAND - closeHeight * closeScale) / 2));
}

} // namespace kivora::lumenfind
