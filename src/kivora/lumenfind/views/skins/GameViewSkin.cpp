/*
 * Builds the layers of the play screen and places them by hand in each layout pass. createChildren
 * makes the pictures, the main row and the dialogue layer, then hands four groups out as named
 * parts. updateDisplayList divides the width between the side panel and the content and lays the
 * loading look exactly over the content. A change of alignment or a loading picture that becomes
 * ready only invalidates the layout, so the placing stays in that one method.
 */
#include "kivora/lumenfind/views/skins/GameViewSkin.h"

#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/inject/BeanContext.h"
#include "platform/render/Mask.h"

#include <algorithm>
#include <cmath>

namespace kivora::lumenfind {

// Children that are not UIComponents are skipped and keep their own size.
void FillGroup::updateDisplayList(float width, float height) {
    for (const auto& c : children())
        if (auto ui = std::dynamic_pointer_cast<platform::UIComponent>(c)) ui->setActualSize(width, height);
}

GameViewSkin::GameViewSkin() {
    addState("disabled");
    addState("normal");
    addState("wide", "normal");
    addStateOverride(
        "wide", [this] { setAlignRight(true); }, [this] { setAlignRight(false); });
}

GameViewSkin::~GameViewSkin() = default;

void GameViewSkin::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    scaler = context.get<IScaler>();
}

void GameViewSkin::createChildren() {
    m_background = SkinAssets::GAME_VIEW_BACKGROUND.instantiateBitmap();
    m_background->setMouseEnabled(false);
    addChild(m_background);

    m_mainRow = std::make_shared<PlacedGroup>();
    m_leftBackground = SkinAssets::GAME_VIEW_LEFT_BACKGROUND.instantiateBitmap();
    m_leftBackground->setName("leftBackground");
    m_leftBackground->setMouseEnabled(false);
    m_mainRow->addChild(m_leftBackground);
    m_leftGroup = std::make_shared<platform::Group>();
    m_mainRow->addChild(m_leftGroup);
    m_contentGroup = std::make_shared<FillGroup>();
    m_mainRow->addChild(m_contentGroup);
    addChild(m_mainRow);

    // The loading look covers the picture content until the level is ready.
    m_loadingGroup = std::make_shared<FillGroup>();
    m_loadingBack = std::make_shared<platform::Shape>();
    m_loadingGroup->addChild(m_loadingBack);
    m_loadingPicture = SkinAssets::LOADING_BACKGROUND.instantiateBitmap();
    m_loadingPicture->setMouseEnabled(false);
    m_loadingGroup->addChild(m_loadingPicture);
    m_mainRow->addChild(m_loadingGroup);
    // The loading picture is centred once its size is known.
    m_pictureNotices += m_loadingPicture->addEventListener(
        platform::PictureEvent::READY, [this](platform::Event&) { invalidateDisplayList(); });

    // Added to the skin itself after the main row, so dialogues lie over the side panel as well as
    // the content.
    m_dialogueGroup = std::make_shared<FillGroup>();
    addChild(m_dialogueGroup);

    // The parts are set last, when the groups are built and in place, so a host that reacts to
    // them finds them complete. The first three names match the slot constants of BaseGameView.
    setPart("contentGroup", m_contentGroup);
    setPart("dialogueGroup", m_dialogueGroup);
    setPart("leftGroup", m_leftGroup);
    setPart(LOADING_GROUP, m_loadingGroup);
}

void GameViewSkin::setAlignRight(bool right) {
    if (m_alignRight == right) return;
    m_alignRight = right;
    invalidateDisplayList();
}

void GameViewSkin::updateDisplayList(float width, float height) {
    setMask(platform::Mask::rectangle(0, 0, width, height));
    m_background->setSize(width, height);

    // The panel takes its preferred width but at least LEFT_MIN_WIDTH, and never more than the
    // whole width; a 150 wide skin gives it 150 and leaves the content 0.
    const float leftWidth = std::min(width, std::max(LEFT_MIN_WIDTH, m_leftGroup->preferredWidth()));
    // At 1600 x 800 with a 200 wide panel, 1400 is free but the aspect limit allows 1200. The row
    // is then 1400 wide and starts at 0, or at 200 when aligned right.
    const float contentWidth = std::max(0.0f, std::min(width - leftWidth, height * MAX_CONTENT_ASPECT));
    const float rowWidth = leftWidth + contentWidth;
    m_mainRow->setActualSize(rowWidth, height);
    m_mainRow->setPosition(m_alignRight ? std::floor(width - rowWidth) : 0, 0);

    m_leftBackground->setSize(leftWidth, height);
    m_leftGroup->setPosition(0, 0);
    m_leftGroup->setActualSize(leftWidth, height);
    m_contentGroup->setPosition(leftWidth, 0);
    m_contentGroup->setActualSize(contentWidth, height);

    m_loadingGroup->setPosition(leftWidth, 0);
    m_loadingGroup->setActualSize(contentWidth, height);
    // Without the clear, each pass would paint another half-transparent black layer over the last
    // and darken the cover.
    m_loadingBack->graphics().clear();
    m_loadingBack->graphics().fillRect(0, 0, contentWidth, height, 0x000000, 0.5f);
    const float pw = float(m_loadingPicture->sourceWidth()), ph = float(m_loadingPicture->sourceHeight());
    // A picture larger than the content gets a negative offset and overhangs equally on both
    // sides, give or take the rounding.
    m_loadingPicture->setPosition(std::floor((contentWidth - pw) / 2), std::floor((height - ph) / 2));

    m_dialogueGroup->setPosition(0, 0);
    m_dialogueGroup->setActualSize(width, height);
}

} // namespace kivora::lumenfind
