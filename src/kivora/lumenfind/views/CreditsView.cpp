#include "kivora/lumenfind/views/CreditsView.h"

#include "kivora/lumenfind/resources/ChangeableAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/views/skins/CreditsViewSkin.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/PictureEvent.h"
#include "platform/effects/Move.h"
#include "platform/ui/Group.h"

#include <cmath>

namespace kivora::lumenfind {

CreditsView::CreditsView()
    : creditsImage(ChangeableAssets::CREDITS_TEXT.instantiateBitmap()),
      creditsArea(std::make_shared<platform::Group>()),
      ellipseMask(platform::Mask::ellipse(MASK_INSET, MASK_INSET, AREA_WIDTH - 2 * MASK_INSET,
                                          AREA_HEIGHT - 2 * MASK_INSET)),
      rectMask(platform::Mask::rectangle(MASK_INSET, MASK_INSET, AREA_WIDTH - 2 * MASK_INSET,
                                         AREA_HEIGHT - 2 * MASK_INSET)) {
    setSkinFactory([] { return std::make_shared<CreditsViewSkin>(); });
    creditsImage->setMouseEnabled(false);
    creditsArea->setMouseChildren(false);

    // Each theme has its own window in the credits area: the blue one square, the steampunk one an oval
    // seen through the ellipse. The frame lies over the picture, so the words pass under its rim.
    addState(STATE_BLUE);
    addState(STATE_STEAMPUNK);
    addStateOverride(
        STATE_BLUE, [this] { creditsArea->setMask(rectMask); },
        [this] { creditsArea->setMask(std::nullopt); });
    addStateOverride(
        STATE_STEAMPUNK, [this] { creditsArea->setMask(ellipseMask); },
        [this] { creditsArea->setMask(std::nullopt); });
    const bool steampunk = SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK;
    m_areaBackground = SkinAssets::CREDITS_WINDOW.instantiateBitmap();
    m_areaBackground->setMouseEnabled(false);
    m_areaFrame = SkinAssets::CREDITS_FRAME.instantiateBitmap();
    m_areaFrame->setMouseEnabled(false);
    m_areaFrame->setName(FRAME_NAME);
    setCurrentState(steampunk ? STATE_STEAMPUNK : STATE_BLUE);

    m_listeners +=
        creditsArea->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { onClick(); });
    m_listeners += creditsImage->addEventListener(platform::PictureEvent::READY,
                                                  [this](platform::Event&) { onPictureReady(); });
    m_listeners += addEventListener(VIEW_ACTIVATE, [this](platform::Event& e) {
        if (e.target() == this) onViewActivate();
    });
    m_listeners += addEventListener(VIEW_DEACTIVATE, [this](platform::Event& e) {
        if (e.target() == this) onViewDeactivate();
    });
}

CreditsView::~CreditsView() {
    m_moveEnd.reset();
    if (m_textMove) m_textMove->stop();
}

void CreditsView::fillContent(platform::Group& content) {
    if (creditsArea->parent()) return;
    creditsArea->addChild(m_areaBackground);
    creditsArea->addChild(creditsImage);
    creditsArea->addChild(m_areaFrame);
    content.addChild(creditsArea);
}

void CreditsView::updateDisplayList(float width, float height) {
    MenuScreenView::updateDisplayList(width, height);
    // The area takes taps over its whole box, the picture's gaps included.
    creditsArea->graphics().clear();
    creditsArea->graphics().fillRect(0, 0, AREA_WIDTH, AREA_HEIGHT, 0x000000, 0);
    creditsArea->setActualSize(AREA_WIDTH, AREA_HEIGHT);
    creditsArea->setPosition(std::floor((MenuFrameSkin::DESIGN_WIDTH - AREA_WIDTH) / 2), 0);
    m_areaBackground->setSize(AREA_WIDTH, AREA_HEIGHT);
    m_areaFrame->setSize(AREA_WIDTH, AREA_HEIGHT);
    creditsImage->setX(centreX());
}

float CreditsView::centreX() const {
    return std::floor((AREA_WIDTH - creditsImage->measuredWidth()) / 2);
}

void CreditsView::setPassEnds() {
    if (!m_textMove) return;
    // The move holds x too: the picture stays centred in the area.
    m_textMove->xFrom = m_textMove->xTo = centreX();
    m_textMove->yFrom = contentHeight();
    m_textMove->yTo = -creditsImage->measuredHeight();
}

void CreditsView::onPictureReady() {
    invalidateDisplayList();
    // A pass begun before the picture had its height would end with the picture still in sight; the
    // picture arrives within a turn or two, so starting the pass again from below goes unseen.
    if (m_textMove && m_textMove->isPlaying() && !m_paused) {
        setPassEnds();
        m_textMove->play();
    }
}

void CreditsView::onViewActivate() {
    onViewDeactivate();
    m_paused = false;
    m_textMove = std::make_shared<platform::Move>(creditsImage);
    m_textMove->setDuration(DURATION);
    m_textMove->setEaser(platform::Easing::linear());
    setPassEnds();
    m_moveEnd = m_textMove->addEventListener(platform::EffectEvent::EFFECT_END,
                                             [this](platform::Event&) { onMoveEnd(); });
    creditsImage->setY(contentHeight());
    m_textMove->play();
}

void CreditsView::onMoveEnd() {
    if (!m_textMove) return;
    // The picture may have finished loading after the first pass began: each pass takes its height anew.
    setPassEnds();
    m_textMove->play();
}

void CreditsView::onClick() {
    if (!m_textMove) return;
    m_paused = !m_paused;
    if (m_paused) {
        m_textMove->pause();
        return;
    }
    m_textMove->resume();
    if (!m_textMove->isPlaying()) m_textMove->play();
}

void CreditsView::onViewDeactivate() {
    m_moveEnd.reset();
    if (m_textMove) m_textMove->stop();
    m_textMove.reset();
}

} // namespace kivora::lumenfind
