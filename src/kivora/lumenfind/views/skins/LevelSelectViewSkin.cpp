/*
 * Builds the level select's frame in the constructor, puts the pieces on the display list in
 * createChildren and places them in updateDisplayList. Injection supplies the scaler, and
 * postConstruct then sets up the star counter, loads the clip and asks for a new layout, so sizes
 * follow the real ratio from there on. A finished frame raises a process-wide counter once and
 * uses its parity to choose the ad request. The back button plays its sound on press and sends a
 * screen change on click.
 */
#include "kivora/lumenfind/views/skins/LevelSelectViewSkin.h"

#include "kivora/lumenfind/ads/AdContainer.h"
#include "kivora/lumenfind/components/RegularStarsDisplayer.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/lumenfind/views/skins/ButtonWiring.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "kivora/mobile/components/spriteSheet/SpriteSheetData.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/PictureEvent.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"
#include "platform/ui/VerticalLayout.h"

namespace kivora::lumenfind {

namespace {
constexpr float MARGIN = 12;
} // namespace

// All pieces exist once the constructor ends, so the getters and named parts work before
// createChildren runs. Nothing here may use the scaler, which arrives later through inject.
LevelSelectViewSkin::LevelSelectViewSkin()
    : m_background(std::make_shared<platform::Bitmap>()), m_bottomBar(std::make_shared<platform::Bitmap>()),
      m_pellSign(std::make_shared<kivora::mobile::AnimatedSpriteSheet>()),
      m_backButton(ButtonWiring::sheetButton("back", "backButton")),
      m_stars(std::make_shared<RegularStarsDisplayer>()), m_contentGroup(std::make_shared<platform::Group>()),
      m_contentLayout(std::make_shared<platform::VerticalLayout>()),
      m_adsContainer(std::make_shared<AdContainer>()) {
    m_background->setBundleSource(SkinAssets::DEFAULT_BACKGROUND.bundle(),
                                  SkinAssets::DEFAULT_BACKGROUND.key());
    m_background->setSmoothing(true);
    m_background->setMouseEnabled(false);
    m_bottomBar->setBundleSource(SkinAssets::BOTTOM_BAR.bundle(), SkinAssets::BOTTOM_BAR.key());
    m_bottomBar->setSmoothing(true);
    m_bottomBar->setMouseEnabled(false);
    m_bottomBar->setName("bottomBar");
    m_pellSign->setName("pellSign");
    m_pellSign->setMouseEnabled(false);
    m_contentLayout->setPadding(CONTENT_PADDING, 0, CONTENT_PADDING, 0);
    m_contentLayout->setGap(10);
    m_contentLayout->setHorizontalAlign(platform::HorizontalAlign::Center);
    m_contentGroup->setLayout(m_contentLayout);
    setPart(CONTENT_GROUP, m_contentGroup);
    setPart("backButton", m_backButton);
    setPart("bottomBar", m_bottomBar);
    setPart("pellSign", m_pellSign);
    setPart(AdContainer::NAME, m_adsContainer);
    // The sound answers the press and the screen change waits for the click, so a press that never
    // becomes a click is heard but leads nowhere.
    m_listeners += m_backButton->addEventListener(platform::Button::BUTTON_DOWN,
                                                  [this](platform::Event&) { playClickSound(); });
    m_listeners += m_backButton->addEventListener(platform::MouseEvent::CLICK,
                                                  [this](platform::Event&) { onBackClick(); });
    // The bar is placed by its size, which is known once its picture arrives.
    m_listeners += m_bottomBar->addEventListener(platform::PictureEvent::READY,
                                                 [this](platform::Event&) { invalidateDisplayList(); });
    // The target check drops a completion event that belongs to another object, such as a child;
    // without it one frame could raise the ad counter more than once and upset the turns.
    m_listeners += addEventListener(CREATION_COMPLETE, [this](platform::Event& e) {
        if (e.target() == this) onCreated();
    });
}

LevelSelectViewSkin::~LevelSelectViewSkin() = default;

void LevelSelectViewSkin::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    scaler = context.get<IScaler>();
}

// Runs after inject. The counter set up here is torn down in preDestroy, so keep the two calls
// paired. The clip's data changes its preferred height, which the layout uses to stand it on the
// bottom edge, hence the new layout at the end.
void LevelSelectViewSkin::postConstruct() {
    RuntimeInjector::setUp(m_stars);
    m_pellSign->setData(std::make_shared<kivora::mobile::SpriteSheetData>(
        kivora::mobile::EmbeddedAsset("clips", "PellLogo_png"),
        kivora::mobile::EmbeddedAsset("clips", "PellLogo_xml")));
    m_pellSign->setAutoPlay(true);
    invalidateDisplayList();
}

void LevelSelectViewSkin::preDestroy() {
    RuntimeInjector::tearDown(m_stars);
}

// Returns the value after raising it, so the first frame gets 1 (odd, false is passed to fetchAd)
// and the second gets 2 (true). Unsigned wrap-around from the highest value to 0 still goes from
// odd to even, so the turns hold.
unsigned LevelSelectViewSkin::nextAdCounter() {
    return ++s_adsCounter;
}

void LevelSelectViewSkin::onCreated() {
    // Frames take turns between the maker's network and the banner network.
    m_adsContainer->fetchAd(nextAdCounter() % 2 == 0);
}

// A ratio of zero, below zero or NaN also gives 1, because the comparison fails for each;
// updateDisplayList divides by this result.
float LevelSelectViewSkin::contentScale() const {
    const double s = scaler ? scaler->ratioMin() : 1.0;
    return s > 0 ? float(s) : 1.0f;
}

// The order sets what lies on top: the background goes in first, and the back button and counter
// follow the ad slot because they sit inside the band it covers.
void LevelSelectViewSkin::createChildren() {
    platform::Skin::createChildren();
    addChild(m_background);
    addChild(m_bottomBar);
    addChild(m_pellSign);
    addChild(m_contentGroup);
    addChild(m_adsContainer);
    addChild(m_backButton);
    addChild(m_stars);
}

void LevelSelectViewSkin::updateDisplayList(float width, float height) {
    platform::Skin::updateDisplayList(width, height);
    const float s = contentScale();
    m_background->setSize(width, height);
    const float barHeight = float(m_bottomBar->sourceHeight()) * s;
    m_bottomBar->setScale(s);
    m_bottomBar->setPosition(0, height - barHeight);
    // Replaces only the horizontal scale set above, so the bar spans the frame while its height
    // keeps the common scale: a 500-wide picture in a 1000-wide frame gets 2. It must come after
    // setScale, which would undo it. The check avoids dividing by zero before the picture arrives.
    if (m_bottomBar->sourceWidth() > 0) m_bottomBar->setScaleX(width / float(m_bottomBar->sourceWidth()));
    m_pellSign->setScale(s);
    m_pellSign->setPosition(MARGIN * s, height - m_pellSign->preferredHeight() * s - MARGIN * s);
    m_backButton->setScale(s);
    m_backButton->setPosition(MARGIN * s, MARGIN * s);
    m_stars->setScale(s);
    m_stars->setPosition(width - m_stars->preferredWidth() * s - MARGIN * s, MARGIN * s);
    m_contentGroup->setScale(s);
    m_contentGroup->setPosition(0, CONTENT_TOP * s);
    // The group is drawn scaled, so its own width is the frame's width divided by the scale: 512
    // at 0.5 gives 1024, which fills 512 on screen and keeps the layout's centring true.
    m_contentGroup->setWidth(width / s);
    // The banner slot spans the band above the content area.
    m_adsContainer->setPosition(0, 0);
    m_adsContainer->setActualSize(width, CONTENT_TOP * s);
}

void LevelSelectViewSkin::playClickSound() {
    SoundEvent sound(SoundEvent::EVENT_PLAY, CLICK_SOUND_ID, CLICK_SOUND);
    dispatch(sound);
}

// Either flag alone leads to the main menu; mode select is reached only when both are false.
void LevelSelectViewSkin::onBackClick() {
    // A first run moves only between the main menu and the image-mode level select.
    const bool toMenu = LMFGlobals::juniorEnabled || LMFGlobals::isFirstTimeUser;
    // The view handler hears screen changes on the bus.
    ViewEvent event(toMenu ? ViewEvent::MAIN_MENU_VIEW : ViewEvent::MODE_SELECT_VIEW);
    dispatch(event);
}

} // namespace kivora::lumenfind
