/*
 * Builds the main menu's pictures, clip and empty content area in createChildren, then places them
 * from the scaler's ratio in updateDisplayList. Injection and each picture that arrives ask for
 * another layout, since positions depend on both the ratio and the measured sizes. The menu's
 * content lives in a holder that keeps design coordinates and is scaled as a whole, while the
 * pictures around it are anchored to the frame's edges. Apart from layout, a click on one sign is
 * turned into an action event. The static picture list has to follow what createChildren loads.
 */
#include "kivora/lumenfind/views/skins/MainMenuViewSkin.h"

#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/resources/ChangeableAssets.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/skin/ButtonAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/lumenfind/views/skins/PellSign.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/PictureEvent.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Group.h"

#include <algorithm>
#include <cmath>

namespace kivora::lumenfind {

namespace {
// The menu is laid out for this size and scaled to the application.
constexpr float DESIGN_WIDTH = 1024;
// Used both as the holder's own height and, times the ratio, to centre it vertically; the two uses
// must agree.
constexpr float DESIGN_HEIGHT = 768;
} // namespace

MainMenuViewSkin::MainMenuViewSkin() {
    addState("disabled");
    addState("normal");
}

MainMenuViewSkin::~MainMenuViewSkin() = default;

// The order of addChild sets the stacking, with the background at the back. The pieces are made
// here and not in the constructor, so the getters return null until this has run.
void MainMenuViewSkin::createChildren() {
    m_background = SkinAssets::DEFAULT_BACKGROUND.instantiateBitmap();
    m_background->setMouseEnabled(false);
    addChild(m_background);

    m_gameTitle = ChangeableAssets::TITLE.instantiateBitmap();
    m_gameTitle->setMouseEnabled(false);
    addChild(m_gameTitle);
    setPart(GAME_TITLE, m_gameTitle);

    // The picture goes with the book button: an edition that hides the button never loads it.
    m_bookImg = LMFGlobals::bookButtonEnabled ? ChangeableAssets::BOOK.instantiateBitmap()
                                              : std::make_shared<platform::Bitmap>();
    // Even without the button there is a bitmap object, empty and hidden, so the listener and the
    // layout below can use it without a null check.
    m_bookImg->setMouseEnabled(false);
    m_bookImg->setVisible(LMFGlobals::bookButtonEnabled);
    addChild(m_bookImg);
    setPart(BOOK_IMG, m_bookImg);

    m_menuHolder = std::make_shared<platform::Group>();
    m_contentGroup = std::make_shared<platform::Group>();
    m_menuHolder->addChild(m_contentGroup);
    addChild(m_menuHolder);
    setPart(MENU_HOLDER, m_menuHolder);
    setPart(CONTENT_GROUP, m_contentGroup);

    m_fgSign = SkinAssets::FG_SIGN.instantiateBitmap();
    m_fgSign->setMouseEnabled(false);
    addChild(m_fgSign);
    setPart(FG_SIGN, m_fgSign);

    m_pellSign = PellSign::make();
    addChild(m_pellSign);
    setPart(PELL_SIGN, m_pellSign);

    m_fbSign = SkinAssets::FB_SIGN.instantiateBitmap();
    // This sign is the one bitmap here that keeps its mouse input, because it must receive the
    // click; the others are switched off so that they don't catch presses.
    m_listeners +=
        m_fbSign->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { onFBClicked(); });
    addChild(m_fbSign);
    setPart(FB_SIGN, m_fbSign);

    // Pictures arrive on a later turn: the frame places them again once their size is known.
    m_listeners += m_background->addEventListener(platform::PictureEvent::READY,
                                                  [this](platform::Event&) { invalidateDisplayList(); });
    m_listeners += m_gameTitle->addEventListener(platform::PictureEvent::READY,
                                                 [this](platform::Event&) { invalidateDisplayList(); });
    m_listeners += m_bookImg->addEventListener(platform::PictureEvent::READY,
                                               [this](platform::Event&) { invalidateDisplayList(); });
    m_listeners += m_fgSign->addEventListener(platform::PictureEvent::READY,
                                              [this](platform::Event&) { invalidateDisplayList(); });
    m_listeners += m_fbSign->addEventListener(platform::PictureEvent::READY,
                                              [this](platform::Event&) { invalidateDisplayList(); });
}

// Repeats the choices createChildren makes, including the book condition, so a picture added or
// dropped there needs the same change here. The button sheet is listed too, although this skin
// makes no buttons itself.
MainMenuViewSkin::Pictures MainMenuViewSkin::shownAtOnce() {
    Pictures p;
    p.bitmaps = {SkinAssets::DEFAULT_BACKGROUND, ChangeableAssets::TITLE, SkinAssets::FG_SIGN,
                 SkinAssets::FB_SIGN};
    if (LMFGlobals::bookButtonEnabled) p.bitmaps.push_back(ChangeableAssets::BOOK);
    p.sheets = {PellSign::picture(), ButtonAssets::BUTTONS_PNG};
    return p;
}

void MainMenuViewSkin::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    scaler = context.get<IScaler>();
    // A layout done before this point used ratio 1, so it has to be repeated with the scaler's
    // value.
    invalidateDisplayList();
}

float MainMenuViewSkin::getX(float a, float b, float c) {
    return getX(a, b, c, SkinAssets::currentSkin());
}

// With b at 0, as the layout passes it, a width of 1024 at ratio 1 gives 524, which leaves 500
// design units free on the left. A width of 800 at ratio 2 would give -200 and is held at 0, so
// the holder never starts left of the frame.
float MainMenuViewSkin::getX(float a, float b, float c, const std::string& theme) {
    if (theme == SkinAssets::SKIN_BLUE) return 0;
    return std::max(0.0f, a - (b + 500) * c);
}

void MainMenuViewSkin::onFBClicked() {
    ActionEvent e(ActionEvent::OPEN_FB);
    dispatch(e);
}

void MainMenuViewSkin::updateDisplayList(float width, float height) {
    platform::Skin::updateDisplayList(width, height);
    double ratio = scaler ? scaler->ratioMin() : 1.0;
    // Written as a negated comparison so that NaN is caught along with zero and negative ratios;
    // infinity needs the second test. Without this a bad ratio would reach every scale and
    // position below.
    if (!(ratio > 0) || !std::isfinite(ratio)) ratio = 1.0;
    const float r = float(ratio);
    graphics().clear();
    // Black shows wherever the background is not drawn yet. The clear before it keeps repeated
    // layouts from piling up fills.
    graphics().fillRect(0, 0, width, height, 0x000000);
    m_background->setPosition(0, 0);
    m_background->setSize(width, height);

    m_gameTitle->setScale(r);
    const float titleWidth = m_gameTitle->measuredWidth() * r;
    // Anchored to the right edge: a 400-wide title in a 1024-wide frame at ratio 1 starts at 584.
    // Before the picture arrives its measured width may not be known, and the ready listener
    // corrects the place. Flooring keeps the art on whole pixels.
    m_gameTitle->setPosition(std::floor(width - titleWidth - 40 * r), std::floor(40 * r));
    m_bookImg->setScale(r);
    m_bookImg->setPosition(std::floor(width - m_bookImg->measuredWidth() * r - 60 * r),
                           std::floor(height - m_bookImg->measuredHeight() * r - 120 * r));

    // The menu keeps design coordinates; in the steampunk theme it stands right of the title art.
    m_menuHolder->setScale(r);
    // Any spare height is split evenly: 900 at ratio 1 leaves 132, so the holder starts at 66.
    m_menuHolder->setPosition(std::floor(getX(width, 0, r)), std::floor((height - DESIGN_HEIGHT * r) / 2));
    // Sizes are given in design units because setScale above already shrinks or enlarges the
    // holder and the content inside it.
    m_menuHolder->setActualSize(DESIGN_WIDTH, DESIGN_HEIGHT);
    m_contentGroup->setActualSize(DESIGN_WIDTH, DESIGN_HEIGHT);

    m_fgSign->setScale(r);
    m_fgSign->setPosition(std::floor(20 * r), std::floor(height - m_fgSign->measuredHeight() * r - 10 * r));
    PellSign::place(*m_pellSign, width, height, r);
    m_fbSign->setScale(r);
    m_fbSign->setPosition(std::floor(width - m_fbSign->measuredWidth() * r - 20 * r), std::floor(20 * r));
}

} // namespace kivora::lumenfind
