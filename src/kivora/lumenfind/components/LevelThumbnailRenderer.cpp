/*
 * Shows one level as a tile and turns a tap into a screen change or a popup. The constructor wires
 * the listeners, the first record given builds the pictures, and joining the stage sets the tile
 * up as a bean so that it can send on the bus. Record, mode and locks decide the caption, cup,
 * sound and tap result. Leaving the stage ends the tile's use: its listeners are dropped and the
 * bean is torn down.
 */
#include "kivora/lumenfind/components/LevelThumbnailRenderer.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/resources/LevelAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"

namespace kivora::lumenfind {

LevelThumbnailRenderer::LevelThumbnailRenderer(float tileWidth, float tileHeight)
    : m_tileWidth(tileWidth), m_tileHeight(tileHeight) {
    setSize(tileWidth, tileHeight);
    // The whole tile takes the taps, whatever its pictures cover (and before they arrive).
    graphics().fillRect(0, 0, tileWidth, tileHeight, 0x000000, 0);
    // With children out of mouse handling, presses and clicks are reported for the tile as a
    // whole.
    setMouseChildren(false);
    // The tile takes the bus when it is shown; its handlers go when it leaves.
    m_addedListener = addEventListener(ADDED_TO_STAGE, [this](platform::Event& e) {
        // An event aimed at another object is ignored, and a tile already torn down is not set up
        // again. shared_from_this needs a shared_ptr owner, which is why this runs in the handler
        // and not in the constructor.
        if (e.target() == this && !isTornDown())
            RuntimeInjector::setUp(std::dynamic_pointer_cast<platform::Bean>(shared_from_this()));
    });
    m_removedListener = addEventListener(REMOVED_FROM_STAGE, [this](platform::Event& e) {
        if (e.target() == this) onThumbnailRemoved();
    });
    m_mouseListeners += addEventListener(platform::MouseEvent::MOUSE_DOWN, [this](platform::Event& e) {
        (void)e;
        onMouseDown();
    });
    // Leaving the tile or releasing elsewhere also ends the press, so the pressed look cannot stay
    // behind.
    for (const char* type : {platform::MouseEvent::MOUSE_UP, platform::MouseEvent::ROLL_OUT,
                             platform::MouseEvent::RELEASE_OUTSIDE})
        m_mouseListeners += addEventListener(type, [this](platform::Event&) { onMouseUp(); });
    m_mouseListeners +=
        addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { onMouseClick(); });
}

LevelThumbnailRenderer::~LevelThumbnailRenderer() = default;

void LevelThumbnailRenderer::setData(const std::any& data) {
    // The std::any must hold exactly shared_ptr<ILevelData>; a pointer to a derived record type
    // falls through to the warning.
    if (auto record = std::any_cast<std::shared_ptr<ILevelData>>(&data)) {
        setLevelData(*record);
        return;
    }
    platform::Log::warning("levelselect", "a level tile was given something other than a level record");
}

void LevelThumbnailRenderer::setLevelData(std::shared_ptr<ILevelData> data) {
    // A tile is built once: later records are ignored, so another level needs another tile. A null
    // record leaves it free to take one later.
    if (m_built || !data) return;
    m_data = std::move(data);
    build();
}

// Only the lock of the record's own mode counts, though it carries all three. A word-mode record
// with lockedWordMode false is open even if its image lock is set; an unknown mode stays locked
// unless everything is unlocked.
bool LevelThumbnailRenderer::isLevelUnlocked(const ILevelData& data) {
    if (LevelConstants::UNLOCK_ALL_LEVELS) return true;
    switch (data.mode()) {
    case LevelConstants::MODE_IMAGE:
        return !data.lockedImageMode();
    case LevelConstants::MODE_WORD:
        return !data.lockedWordMode();
    case LevelConstants::MODE_LETTER:
        return !data.lockedLetterMode();
    default:
        return false;
    }
}

bool LevelThumbnailRenderer::isLevelUnlocked() const {
    return m_data && isLevelUnlocked(*m_data);
}

// The order of the tests matters: a promo level in letter mode reads "Special!", not "bonus". For
// display name "7", letter mode gives "bonus 7" and the other modes "level 7". The empty text of a
// coming-soon tile means no caption is made.
std::string LevelThumbnailRenderer::captionFor(const ILevelData& data) {
    if (data.fakeButtonForComingSoon()) return {};
    if (data.isPromo()) return "Special!";
    if (data.mode() == LevelConstants::MODE_LETTER) return "bonus " + data.displayName();
    return "level " + data.displayName();
}

bool LevelThumbnailRenderer::isComingSoon() const {
    return m_data && m_data->fakeButtonForComingSoon();
}

std::shared_ptr<platform::Bitmap> LevelThumbnailRenderer::makePicture(const mobile::EmbeddedAsset& asset) {
    auto picture = std::make_shared<platform::Bitmap>();
    picture->setBundleSource(asset.bundle(), asset.key());
    picture->setSmoothing(true);
    picture->setMouseEnabled(false);
    return picture;
}

// Needs the record to be set. Level 12 looks up "level_12"; without a match the picture keeps the
// source it had.
void LevelThumbnailRenderer::showThumbnail(platform::Bitmap& picture) const {
    const auto thumbnail = LevelAssets::getClass("level_" + std::to_string(m_data->id()));
    if (!thumbnail) {
        platform::Log::warning("levelselect", "no thumbnail for level " + std::to_string(m_data->id()));
        return;
    }
    picture.setBundleSource(thumbnail->bundle(), thumbnail->key());
}

// Runs with m_data set, which the steps below rely on. Children added later are drawn over earlier
// ones, so the cup and stars lie above the caption.
void LevelThumbnailRenderer::build() {
    m_built = true;
    createBackground();
    placeLevelLabel();
    placeImage();
    placeBonusCup();
    placeStars();
}

void LevelThumbnailRenderer::placeLevelLabel() {
    const std::string text = captionFor(*m_data);
    if (text.empty()) return;
    // The group spans the tile (before its own scale), so the centred text stands in the middle.
    const float scale = captionScale();
    m_captionGroup = std::make_shared<platform::Group>();
    m_captionGroup->setMouseEnabled(false);
    m_captionGroup->setScale(scale);
    m_captionGroup->setPosition(0, CAPTION_TOP);
    // Dividing by the scale cancels the group's scaling: a tile 200 wide at scale 0.8 gives 250,
    // which is drawn 200 wide.
    m_captionGroup->setWidth(m_tileWidth / scale);
    m_caption = std::make_shared<LMFLabel>();
    m_caption->setFontSize(captionFontSize());
    m_caption->setWidth(m_tileWidth / scale);
    m_caption->setText(text);
    m_caption->setMouseEnabled(false);
    m_captionGroup->addChild(m_caption);
    addChild(m_captionGroup);
}

void LevelThumbnailRenderer::placeBonusCup() {
    if (isComingSoon() || m_data->mode() != LevelConstants::MODE_LETTER) return;
    m_cup = makePicture(SkinAssets::THUMB_BONUS_CUP);
    m_cup->setPosition(cupX(), cupY());
    addChild(m_cup);
    placeCupFrame();
}

void LevelThumbnailRenderer::placeStars() {
    if (isComingSoon()) return;
    const int earned = m_data->starsEarnedHighest();
    // A level without stars shows no star row at all, rather than three empty stars.
    if (earned <= 0) return;
    const auto lefts = starLefts();
    for (int i = 0; i < 3 && i < int(lefts.size()); ++i) {
        // With 2 earned, slots 0 and 1 are full and slot 2 is empty. Fewer positions than three
        // mean fewer stars, and more than 3 earned still fills just three.
        auto star = makePicture(i < earned ? SkinAssets::STAR_FULL : SkinAssets::STAR_EMPTY);
        star->setPosition(lefts[std::size_t(i)], STARS_TOP);
        m_stars.push_back(star);
        addChild(star);
    }
}

std::shared_ptr<platform::DisplayObject> LevelThumbnailRenderer::popupParent() const {
    // The chosen parent is held weakly; once it is gone, or if none was set, the tile's own parent
    // is used.
    if (auto chosen = m_popupParent.lock()) return chosen;
    return parent();
}

// The sound starts on the press, before it is known whether a click follows. A coming-soon tile
// shows the press but stays silent.
void LevelThumbnailRenderer::onMouseDown() {
    if (!m_data) return;
    m_pressed = true;
    showPressed(true);
    if (isComingSoon()) return;
    SoundEvent sound(SoundEvent::EVENT_PLAY, SOUND_ID_PREFIX + std::to_string(m_data->id()),
                     isLevelUnlocked() ? SOUND_OPEN : SOUND_LOCKED);
    dispatch(sound);
}

void LevelThumbnailRenderer::onMouseUp() {
    // Rolling out without a press also arrives here and must not touch the look.
    if (!m_pressed) return;
    m_pressed = false;
    showPressed(false);
}

void LevelThumbnailRenderer::onMouseClick() {
    if (!m_data) return;
    // Tested before the lock, so a coming-soon tile opens its own popup whatever its lock flags
    // say.
    if (isComingSoon()) {
        PopupRegistry::open(COMING_SOON_POPUP, popupParent(), false);
    } else if (isLevelUnlocked()) {
        ViewData data;
        // The record travels with the event, so its receiver learns which level was tapped.
        data.levelData = m_data;
        // The view handler hears screen changes on the bus.
        ViewEvent event(ViewEvent::GAME_VIEW, data);
        dispatch(event);
    } else {
        PopupRegistry::open(PREV_LEVEL_POPUP, popupParent(), false);
    }
}

// The listeners go before the tear-down. Since the added listener is dropped too, putting the same
// tile back on the stage brings back neither its taps nor its bus; make a new tile instead.
void LevelThumbnailRenderer::onThumbnailRemoved() {
    m_removedListener.reset();
    m_addedListener.reset();
    m_mouseListeners.clear();
    RuntimeInjector::tearDown(std::dynamic_pointer_cast<platform::Bean>(shared_from_this()));
}

} // namespace kivora::lumenfind
