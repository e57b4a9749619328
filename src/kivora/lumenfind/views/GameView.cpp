/*
 * Runs one play of a level on screen, from the record handed over in the view data to the report
 * and the view event that end it. postConstruct either carries on the level this screen already
 * made or starts a new one. The picture area's creation event then hands that area to the level,
 * and the level's ready event reveals it. Two things must therefore have happened before a level
 * can load: a play was started and the picture area was created. Taps, direct or through the
 * magnifier, end in checkHit, which works in the picture area's own coordinates. The narration and
 * the theme take turns through sound events, with m_narrationEnded remembering whose turn it is.
 */
#include "kivora/lumenfind/views/GameView.h"

#include "kivora/lumenfind/ads/AdsHandler.h"
#include "kivora/lumenfind/ads/FullPageAdTypes.h"
#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/beans/IPlayerProgress.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/components/gameView/LeftControlBox.h"
#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/skin/ButtonAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/lumenfind/views/skins/GameViewSkin.h"
#include "kivora/mobile/FGAppNetwork/FGEvents.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Assert.h"
#include "platform/log/Log.h"
#include "platform/ui/Group.h"

#include <algorithm>
#include <cmath>

namespace kivora::lumenfind {

namespace {

// The screen's own content inside the skin's content slot; the screen places what it holds.
class PlayArea : public platform::UIComponent {
public:
    std::function<void(float, float)> onLayout;

protected:
    // Asks for no room of its own, so the size this area gets does not depend on the pictures
    // inside it.
    void measure() override { setMeasuredSize(0, 0); }
    void updateDisplayList(float width, float height) override {
        if (onLayout) onLayout(width, height);
    }
};

} // namespace

GameView::GameView() {
    setName(VIEW_NAME);
    // The pause screen is pushed over the play screen; the running level lives on beneath it.
    setKeepAliveWhenCovered(true);
    setSkinFactory([] { return std::make_shared<GameViewSkin>(); });
}

GameView::~GameView() = default;

// The members are fetched from the context once. Later uses test them for null and fall back, for
// instance to a filter ratio of 1.0 without a scaler.
void GameView::inject(platform::BeanContext& context) {
    BeanView::inject(context);
    gameData = context.get<IGameData>();
    levelList = context.get<ILevelList>();
    scaler = context.get<IScaler>();
    playerProgress = context.get<IPlayerProgress>();
}

// ------------------------------------------------------------------ children

void GameView::createChildren() {
    // The handlers below hold the view weakly. The view owns the children and the children hold
    // the handlers, so a strong pointer would form a cycle and keep the view alive.
    // shared_from_this also needs the view to be owned by a shared_ptr already, which rules out
    // doing this in the constructor.
    std::weak_ptr<GameView> weak = std::static_pointer_cast<GameView>(shared_from_this());

    auto area = std::make_shared<PlayArea>();
    area->onLayout = [weak](float w, float h) {
        if (auto self = weak.lock()) self->layoutContent(w, h);
    };
    m_playArea = area;

    m_imageHolder = std::make_shared<platform::Group>();
    m_imageHolder->setName("imageHolder");
    // Stays hidden until onLevelReady shows it, so a half-loaded picture is not seen.
    m_imageHolder->setVisible(false);
    // Its pictures are made ready while they come in: the level is shown the moment the last is.
    m_imageHolder->setPreparedWhileHidden(true);
    m_listeners +=
        m_imageHolder->addEventListener(platform::UIComponent::CREATION_COMPLETE, [weak](platform::Event&) {
            if (auto self = weak.lock()) self->onHolderCreation();
        });
    m_listeners += m_imageHolder->addEventListener(platform::MouseEvent::CLICK, [weak](platform::Event& e) {
        auto self = weak.lock();
        auto* mouse = dynamic_cast<platform::MouseEvent*>(&e);
        if (!self || !mouse) return;
        // The event may come from a picture inside the holder, so the point is worked out from
        // stage coordinates, not from the event's local ones.
        const auto local = self->m_imageHolder->globalToLocal({mouse->stageX, mouse->stageY});
        self->checkHit(local.x, local.y);
    });
    m_playArea->addChild(m_imageHolder);

    // The magnifier layer: a lens opening (masked) showing the enlarged snapshot, and the lens frame.
    m_zoomHolder = std::make_shared<platform::DisplayObjectContainer>();
    m_zoomHolder->setName("zoomHolder");
    m_zoomHolder->setVisible(false);
    m_zoomImageMask = std::make_shared<platform::DisplayObjectContainer>();
    // The circle is centred at (100, 100) with radius 90, in the lens's own coordinates.
    m_zoomImageMask->setMask(platform::Mask::circle(LENS_SIZE / 2, LENS_SIZE / 2, LENS_OPENING_RADIUS));
    m_zoomImageMask->setMaskedContentMoves(true);
    m_zoomCentre = std::make_shared<platform::DisplayObjectContainer>();
    // The origin of this container is the middle of the lens, and scaling happens around that
    // origin. Shifting m_zoomedImage by minus a picture point therefore puts that point in the
    // middle of the lens, whatever the zoom.
    m_zoomCentre->setPosition(LENS_SIZE / 2, LENS_SIZE / 2);
    m_zoomCentre->setScale(ZOOM);
    m_zoomedImage = std::make_shared<platform::DisplayObjectContainer>();
    m_zoomCentre->addChild(m_zoomedImage);
    m_zoomImageMask->addChild(m_zoomCentre);
    m_zoomHolder->addChild(m_zoomImageMask);
    m_magnifierMain = SkinAssets::MAGNIFIER_MAIN.instantiateBitmap();
    m_magnifierMain->setSmoothing(true);
    m_magnifierMain->setSize(LENS_SIZE, LENS_SIZE);
    // Taps on the frame fall through to the snapshot or the layer beneath.
    m_magnifierMain->setMouseEnabled(false);
    m_zoomHolder->addChild(m_magnifierMain);
    m_zoomBitmap = std::make_shared<platform::Bitmap>();
    m_zoomBitmap->setSmoothing(true);
    // A release outside is listened for too: it ends the drag without counting as a tap.
    for (const char* type : {platform::MouseEvent::MOUSE_DOWN, platform::MouseEvent::MOUSE_UP,
                             platform::MouseEvent::RELEASE_OUTSIDE})
        m_listeners += m_zoomHolder->addEventListener(type, [weak](platform::Event& e) {
            auto self = weak.lock();
            if (auto* mouse = dynamic_cast<platform::MouseEvent*>(&e); self && mouse)
                self->onZoomActivity(*mouse);
        });
    m_listeners +=
        m_zoomHolder->addEventListener(platform::MouseEvent::MOUSE_MOVE, [weak](platform::Event& e) {
            auto self = weak.lock();
            if (auto* mouse = dynamic_cast<platform::MouseEvent*>(&e); self && mouse)
                self->onZoomHolderMouseMove(*mouse);
        });
    m_listeners +=
        m_zoomHolder->addEventListener(platform::DisplayObject::REMOVED_FROM_STAGE, [weak](platform::Event&) {
            if (auto self = weak.lock()) self->onZoomRemovedFromStage();
        });
    m_playArea->addChild(m_zoomHolder);

    m_magnifierButton = std::make_shared<mobile::SpriteSheetButton>();
    m_magnifierButton->setName("magnifierButton");
    m_magnifierButton->setData(ButtonAssets::getSpriteSheetData());
    setMagnifierFrame(MAGNIFIER_INACTIVE);
    m_listeners += m_magnifierButton->addEventListener(platform::MouseEvent::CLICK, [weak](platform::Event&) {
        if (auto self = weak.lock()) self->onZoomClick();
    });
    // Added after the magnifier layer and so drawn above it. The layer takes taps over the whole
    // picture, and the button has to stay reachable to close it.
    m_playArea->addChild(m_magnifierButton);

    m_introContainer = std::make_shared<IntroContainer>();
    m_introContainer->setVisible(false);
    m_leftControlBox = std::make_shared<LeftControlBox>();
    setLeftElements(Elements{m_leftControlBox});
    setDialogueElements(Elements{m_introContainer});

    // Comes last because partAdded attaches the play area only if it already exists when the
    // skin's content slot arrives.
    BaseGameView::createChildren();
}

void GameView::partAdded(const std::string& name, const std::shared_ptr<platform::DisplayObject>& instance) {
    BaseGameView::partAdded(name, instance);
    if (name == CONTENT_GROUP && contentGroup() && m_playArea) contentGroup()->addChild(m_playArea);
}

// Wires the skin for as long as the view is on stage; leftStage undoes it, so the two must stay a
// pair. A skin of another type is left alone.
void GameView::joinedStage() {
    if (auto gameSkin = std::dynamic_pointer_cast<GameViewSkin>(skin())) RuntimeInjector::setUp(gameSkin);
}

void GameView::leftStage() {
    if (auto gameSkin = std::dynamic_pointer_cast<GameViewSkin>(skin())) RuntimeInjector::tearDown(gameSkin);
}

// Centres the picture and keeps the layers that belong to it on the same spot. It runs again
// whenever the play area is laid out, so it must give the same result when repeated.
void GameView::layoutContent(float width, float height) {
    // Once the level has the holder, its size belongs to the level and is no longer touched here.
    // Before that, an area of 800 by 600 gives a holder of 780 by 580, and an area smaller than
    // the padding gives 0 rather than a negative size.
    if (!m_holderHandedOver) {
        // The level fits its background into this size and then gives the area the picture's size.
        m_imageHolder->setSize(std::max(0.0f, width - 2 * CONTENT_PADDING),
                               std::max(0.0f, height - 2 * CONTENT_PADDING));
    }
    const float w = m_imageHolder->width(), h = m_imageHolder->height();
    const float x = std::floor((width - w) / 2), y = std::floor((height - h) / 2);
    m_imageHolder->setPosition(x, y);
    // The layer shares the holder's origin, so a point in one is the same point in the other. The
    // lens position and the taps made through it rely on this.
    m_zoomHolder->setPosition(x, y);
    // Drawing adds to what is there, so without the clear each layout would leave another
    // rectangle behind.
    m_zoomHolder->graphics().clear();
    // Fully transparent, only there so that the whole layer takes the magnifier's taps.
    m_zoomHolder->graphics().fillRect(0, 0, w, h, 0x000000, 0);
    if (m_frame) {
        m_frame->setPosition(x, y);
        m_frame->graphics().clear();
        m_frame->graphics().fillRect(0, 0, w, h, FRAME_COLOR);
    }
    // Bottom right corner, 10 in from both edges: in an area 800 wide, a button 60 wide stands at
    // x = 730.
    const float bw = m_magnifierButton->preferredWidth(), bh = m_magnifierButton->preferredHeight();
    m_magnifierButton->setActualSize(bw, bh);
    m_magnifierButton->setPosition(std::floor(width - bw - CONTENT_PADDING),
                                   std::floor(height - bh - CONTENT_PADDING));
}

// ------------------------------------------------------------------ showing

void GameView::postConstruct() {
    std::weak_ptr<GameView> weak = std::static_pointer_cast<GameView>(shared_from_this());
    addHandler<LevelEvent>(LevelEvent::INTRO_CLOSED, [weak](LevelEvent& e) {
        auto self = weak.lock();
        if (!self) return;
        // A closing event without a payload counts as no restart of the narration.
        const auto* payload = e.dataAs<IntroClosed>();
        self->onIntroClosed(payload ? payload->restartNarration : false);
    });
    addHandler<SoundEvent>(SoundEvent::EVENT_REMOVED, [weak](SoundEvent& e) {
        if (auto self = weak.lock()) self->onSoundRemoved(e.id);
    });
    addHandler<SoundEvent>(SoundEvent::EVENT_ADDED, [weak](SoundEvent& e) {
        if (auto self = weak.lock()) self->onSoundAdded(e.id);
    });

    const auto* viewData = dataAs<ViewData>();
    m_record = viewData ? viewData->levelData : nullptr;
    // Without a record no level is made, so onHolderCreation will find nothing to hand the picture
    // area to.
    if (!m_record) {
        platform::Log::warning("game_view", "the play screen was shown without a level record");
        return;
    }
    if (gameData) gameData->setCurrentLevelData(m_record);
    // The panel may have been set up before this record became the current one.
    if (m_leftControlBox) m_leftControlBox->showRecord(m_record);
    // A new play has nothing to continue: its narration starts from the beginning.
    const bool newPlay = !levelRunning();
    // False means intro pages are open. The music is then left to onIntroClosed.
    if (newPlay && !startNewPlay()) return;
    handleMusic(newPlay);
}

// With game data present its answer counts even when it is null; m_level stands in only when there
// is no game data at all.
std::shared_ptr<ILevel> GameView::currentLevel() const {
    return gameData ? gameData->currentLevel() : std::shared_ptr<ILevel>(m_level);
}

bool GameView::levelRunning() const {
    auto level = currentLevel();
    // Only a level this screen made goes on here; one left behind by an earlier screen does not.
    if (!level || level != m_level) return false;
    // Shown again before the level was ready: the level this screen made is still loading.
    return level->active() || m_levelInPlay;
}

void GameView::endLevelLeftBehind() {
    auto left = gameData ? gameData->currentLevel() : nullptr;
    // The screen's own level is left alone here; endPlay is what ends that one.
    if (!left || left == m_level) return;
    // As the level select ends it: no level-end report. Before the new level is made, since the
    // first destroy also clears the objects of its record, which the new play may share.
    left->destroy();
    if (auto bean = std::dynamic_pointer_cast<platform::Bean>(left)) RuntimeInjector::tearDown(bean);
}

// The earlier level is ended first, then the new one is made current and wired, and only then
// reported. The loading itself does not start here but in onHolderCreation.
bool GameView::startNewPlay() {
    endLevelLeftBehind();
    auto level = std::make_shared<Level>(m_record);
    m_level = level;
    // Set together with m_level, because onHolderCreation refuses to hand over the picture area
    // unless both are there.
    m_levelInPlay = true;
    if (gameData) gameData->setCurrentLevel(level);
    // Gives the level the bus, the navigator and the shared beans; the view handler tears it down.
    RuntimeInjector::setUp(level);
    mobile::FGEvents::levelStart(m_record->levelName());
    // A promo number of -1 means none; the global then keeps its earlier value.
    if (m_record->promoNum() != -1) LMFGlobals::currentPromoNum = m_record->promoNum();
    // Cleared for the new play, since handleMusic does nothing once a narration has ended.
    m_narrationEnded = false;
    if (const auto& intro = m_record->intro(); intro && !intro->empty()) {
        m_introContainer->setVisible(true);
        m_introContainer->showContent(*intro, true, m_record->promoNum());
        // Keeps onLevelReady from starting the clock while the pages are being read. onIntroClosed
        // clears the flag and resumes the level.
        level->setPopupActive(true);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ music

void GameView::sendSound(const char* type, const std::string& id, const std::string& sound) {
    // Without a sound name the event addresses a sound by its id alone, as pausing and unpausing
    // do; with one it also carries the sound to play.
    SoundEvent event = sound.empty() ? SoundEvent(type, id) : SoundEvent(type, id, SoundValue{sound}, 1);
    dispatch(event);
}

// Gives the narration its turn: it is started afresh or continued, and the theme is paused.
// Nothing is sent without a record, in letter mode, or once the narration has ended, so coming
// back from the pause screen does not silence a theme that has taken over.
void GameView::handleMusic(bool restart) {
    if (!m_record || m_record->mode() == LevelConstants::MODE_LETTER || m_narrationEnded) return;
    if (levelRunning() && !restart)
        sendSound(SoundEvent::EVENT_UNPAUSE, NARRATION_ID);
    else
        sendSound(SoundEvent::EVENT_PLAY, NARRATION_ID, NARRATION_PREFIX + m_record->soundSrc());
    sendSound(SoundEvent::EVENT_PAUSE, THEME_ID);
}

void GameView::onSoundRemoved(const std::string& id) {
    if (id != NARRATION_ID) return;
    // Set whatever the reason for the removal; it stays set until a narration is added again or a
    // new play starts.
    m_narrationEnded = true;
    sendSound(SoundEvent::EVENT_UNPAUSE, THEME_ID);
}

void GameView::onSoundAdded(const std::string& id) {
    if (id != NARRATION_ID) return;
    m_narrationEnded = false;
    sendSound(SoundEvent::EVENT_PAUSE, THEME_ID);
}

// Serves the intro pages and the magnifier's tutorial alike, as both use the same container. Each
// of them raised the popup flag, which is lowered before the level is resumed.
void GameView::onIntroClosed(bool restartNarration) {
    m_introContainer->setVisible(false);
    if (auto level = currentLevel()) {
        level->setPopupActive(false);
        level->resume();
    }
    handleMusic(restartNarration);
}

// ------------------------------------------------------------------ level

void GameView::onHolderCreation() {
    // The hand-over happens once in the life of the view; a repeated creation event must not call
    // init on the level again.
    if (m_holderHandedOver) return;
    LF_ASSERT(m_level && m_levelInPlay, "the picture area is ready but no level was made for it");
    if (!m_level || !m_levelInPlay) {
        platform::Log::warning("game_view", "the picture area is ready but no level was made for it");
        return;
    }
    // Set before init, which may change the holder's size: from here on layoutContent must leave
    // that size alone.
    m_holderHandedOver = true;
    m_imageHolder->setVisible(false);
    std::weak_ptr<GameView> weak = std::static_pointer_cast<GameView>(shared_from_this());
    // The listeners are connected before init, so an event sent while init is still running is not
    // missed.
    m_readyListener = m_level->addEventListener(LevelEvent::LEVEL_READY, [weak](platform::Event&) {
        if (auto self = weak.lock()) self->onLevelReady();
    });
    m_levelListeners += m_level->addEventListener(LevelEvent::LEVEL_COMPLETE, [weak](platform::Event& e) {
        auto self = weak.lock();
        auto* event = dynamic_cast<LevelEvent*>(&e);
        if (!self || !event) return;
        const auto* result = event->dataAs<ScoreRecord>();
        // The conditional yields a copy of the record, so the handler does not depend on the
        // event's payload while it ends the level. A missing payload gives a default record.
        self->onLevelComplete(result ? *result : ScoreRecord{});
    });
    m_levelListeners += m_level->addEventListener(LevelEvent::LEVEL_FAILED, [weak](platform::Event&) {
        if (auto self = weak.lock()) self->onLevelFailed();
    });
    // What the level says is due opens at once, while the level's tick is still running.
    for (const auto& [due, popupClass] : {std::pair{LevelEvent::POWERUP_OFFER_DUE, PAY_OR_WATCH_POPUP},
                                          std::pair{LevelEvent::TOO_HARD_DUE, TOO_HARD_POPUP},
                                          std::pair{LevelEvent::FOUND_WORD_DUE, WORD_POPUP}}) {
        const PopupId opened = popupClass;
        m_levelListeners += m_level->addEventListener(due, [weak, opened](platform::Event&) {
            // The lock only checks that the screen still exists; the popup itself needs nothing
            // from it.
            if (weak.lock()) PopupRegistry::open(opened, nullptr, false);
        });
    }
    m_level->init(m_imageHolder);
}

void GameView::onLevelReady() {
    // Readiness is acted on once per play.
    m_readyListener.reset();
    m_imageHolder->setVisible(true);
    if (SkinAssets::currentSkin() != SkinAssets::SKIN_STEAMPUNK) addFilterRect();
    // Ready while covered (the pause button pressed during the load): the pause screen resumes the
    // level when it goes, so the clock does not run beneath it.
    if (m_level && !m_level->popupActive() && isOnStage()) m_level->resume();
    if (auto s = skin())
        if (auto loading = s->part(GameViewSkin::LOADING_GROUP)) loading->setVisible(false);
    // The clamp matters because converting a negative double to unsigned is undefined; without a
    // scaler the size is given as 0 by 0.
    AdsHandler::prepareFullPageAd(FullPageAdTypes::FPAT_FG_INTERNAL,
                                  scaler ? static_cast<unsigned>(std::max(0.0, scaler->width())) : 0u,
                                  scaler ? static_cast<unsigned>(std::max(0.0, scaler->height())) : 0u);
    // The level may have resized the holder, so the picture, the lens layer and the frame have to
    // be placed again.
    m_playArea->invalidateDisplayList();
}

void GameView::addFilterRect() {
    // Made once; later layouts move and redraw the existing shape.
    if (m_frame) return;
    m_frame = std::make_shared<platform::Shape>();
    m_frame->setMouseEnabled(false);
    m_frame->setPosition(m_imageHolder->x(), m_imageHolder->y());
    m_frame->graphics().fillRect(0, 0, m_imageHolder->width(), m_imageHolder->height(), FRAME_COLOR);
    m_frame->setFilters(SkinAssets::getImageFilters(scaler ? scaler->ratioMinWide() : 1.0));
    // Lowest of the content: only its filter shows, around the picture.
    m_playArea->addChildAt(m_frame, 0);
}

int GameView::secondsLeft() const {
    const int ms = m_level ? m_level->timeCurrent() : 0;
    // Whole seconds, rounded down: 12999 ms gives 12. A negative time or a missing level gives 0.
    return ms < 0 ? 0 : ms / 1000;
}

bool GameView::isLastLevel() const {
    // Record ids are compared with the number of levels in a mode, so with 20 levels the record
    // with id 20 is the last. A promo record never is.
    return m_record && levelList && !m_record->isPromo() && levelList->levelsPerMode() == m_record->id();
}

// The listeners go before destroy, so nothing the level sends while it is being taken down can
// come back as a second result. m_level itself is kept, and levelRunning can still compare with
// it.
void GameView::endPlay() {
    m_levelInPlay = false;
    m_readyListener.reset();
    m_levelListeners.clear();
    if (m_level) m_level->destroy();
}

void GameView::onLevelComplete(const ScoreRecord& result) {
    const std::string name = m_record ? m_record->levelName() : std::string();
    // Reported before endPlay, because secondsLeft reads the level's clock. The stars become a
    // percentage of three; multiplying first keeps the fraction in integer arithmetic, where 2
    // stars give 200 / 3 = 66 but 2 / 3 would already be 0.
    mobile::FGEvents::levelEnd(name, result.score, result.starsEarned * 100 / 3, secondsLeft(),
                               isLastLevel());
    endPlay();
    ViewData data;
    data.scoreRecord = result;
    ViewEvent event(ViewEvent::LEVEL_COMPLETE_VIEW, data);
    dispatch(event);
}

void GameView::onLevelFailed() {
    const std::string name = m_record ? m_record->levelName() : std::string();
    // A failed level reports a score and a percentage of 0, and as above the clock is read before
    // the level is destroyed.
    mobile::FGEvents::levelEnd(name, 0, 0, secondsLeft(), isLastLevel());
    endPlay();
    ViewEvent event(ViewEvent::LEVEL_FAILED_VIEW);
    dispatch(event);
}

bool GameView::checkHit(double x, double y) {
    auto level = currentLevel();
    if (!level) return false;
    const auto answer = level->checkHit(x, y);
    // An empty answer is neither a find nor a miss: no sound is played, and an open magnifier
    // stays open.
    if (!answer) return false;
    if (*answer == LevelConstants::ERROR_CODE) {
        sendSound(SoundEvent::EVENT_PLAY, FAIL_ID_PREFIX + *answer, nameOf(FAIL_SOUND));
        return false;
    }
    // The answer is part of the sound id, so different finds play under different ids, while
    // misses share a single one.
    sendSound(SoundEvent::EVENT_PLAY, FOUND_ID_PREFIX + *answer, nameOf(FOUND_SOUND));
    return true;
}

// ------------------------------------------------------------------ magnifier

void GameView::setMagnifierFrame(const std::string& frameUp) {
    // Both button frames are set together, so the pressed look matches the state: the active frame
    // is paired with the active pressed frame.
    m_magnifierFrameUp = frameUp;
    m_magnifierButton->setStyle("frameUp", frameUp);
    m_magnifierButton->setStyle(
        "frameDown", std::string(frameUp == MAGNIFIER_ACTIVE ? "magnifier_active_down" : "magnifier_down"));
}

// The old snapshot is released and a new one taken before the layer is toggled, so the lens opens
// on the picture as it is now.
void GameView::onZoomClick() {
    tryShowingTutorial();
    freeSnapshot();
    takeSnapshot();
    gotoOppositeZoomState();
    // A lens still at (0, 0) is taken as not yet placed and is moved to the middle. In a picture
    // of 700 by 500 it is centred on (350, 250), which puts its corner at (250, 150). The move has
    // to be forced, as no finger is down.
    if (m_zoomImageMask->x() == 0 && m_zoomImageMask->y() == 0)
        handleZoomOnMove(m_imageHolder->width() / 2, m_imageHolder->height() / 2, true);
}

// Shown once: the flag stops it for this run, and the player's progress is told as well. The level
// is paused while the page is open, and onIntroClosed resumes it.
void GameView::tryShowingTutorial() {
    if (LMFGlobals::tutorialShown) return;
    auto level = currentLevel();
    if (level) level->pause();
    m_introContainer->showContent({GlobalConstants::ZOOM_INSTRUCTION}, false,
                                  m_record ? m_record->promoNum() : -1);
    if (level) level->setPopupActive(true);
    m_introContainer->setVisible(true);
    LMFGlobals::tutorialShown = true;
    if (playerProgress) playerProgress->setTutorialShown();
}

void GameView::freeSnapshot() {
    // The bitmap lets go of the picture before the view drops its own hold on the texture.
    m_zoomBitmap->clear();
    m_zoomBitmapData.reset();
}

void GameView::takeSnapshot() {
    m_zoomedImage->removeChildren();
    // Rounded up so that a fraction at the edge is not cut off: a width of 300.4 gives 301, and a
    // texture 602 wide. Off stage or with an empty area no texture is made, and the lens stays
    // blank.
    const int w = int(std::ceil(m_imageHolder->width())), h = int(std::ceil(m_imageHolder->height()));
    auto onStage = stage();
    // Drawn at the lens's scale, one snapshot pixel to one pixel seen through the lens.
    if (onStage && w > 0 && h > 0)
        m_zoomBitmapData =
            onStage->drawToTexture(*m_imageHolder, int(std::ceil(float(w) * ZOOM)),
                                   int(std::ceil(float(h) * ZOOM)), platform::Matrix::scaling(ZOOM, ZOOM));
    if (m_zoomBitmapData) m_zoomBitmap->setTexture(m_zoomBitmapData);
    // The snapshot's own coordinates stay the picture area's, whatever the texture gave.
    m_zoomBitmap->setSize(float(w), float(h));
    m_zoomedImage->addChild(m_zoomBitmap);
}

void GameView::gotoOppositeZoomState() {
    const bool show = !m_zoomHolder->visible();
    m_zoomHolder->setVisible(show);
    setMagnifierFrame(show ? MAGNIFIER_ACTIVE : MAGNIFIER_INACTIVE);
}

// Closes the lens whatever its state, unlike the toggle, so calling it when the lens is already
// closed does no harm.
void GameView::turnOffZoom() {
    setMagnifierFrame(MAGNIFIER_INACTIVE);
    freeSnapshot();
    m_zoomHolder->setVisible(false);
    m_zoomActive = false;
}

void GameView::onZoomRemovedFromStage() {
    turnOffZoom();
}

void GameView::onZoomActivity(platform::MouseEvent& event) {
    const auto layerPoint = m_zoomHolder->globalToLocal({event.stageX, event.stageY});
    const std::string& type = event.type();
    if (type == platform::MouseEvent::MOUSE_DOWN) {
        m_zoomActive = true;
        m_dragStartTime = platform::Clock::current().now();
        handleZoomOnMove(layerPoint.x, layerPoint.y);
        return;
    }
    // The tap is taken at the release: the press moves the lens under the finger, so the press and
    // the release rarely land on the same element and no click would follow.
    const bool pressedHere = m_zoomActive;
    m_zoomActive = false;
    // A release counts as a tap only if the press was also seen by this layer; a release outside
    // just ends the drag.
    if (type != platform::MouseEvent::MOUSE_UP || !pressedHere) return;
    // A release after 599 ms is still a tap; from 600 ms on it was a look through the lens.
    if (platform::Clock::current().now() - m_dragStartTime >= TAP_WINDOW_MS) return;
    // The local point belongs to the element that was hit. The snapshot is sized like the picture
    // area and the layer shares its origin, so either way the point is in picture coordinates. The
    // lens closes on a find and stays open after a miss.
    if (checkHit(event.localX, event.localY)) turnOffZoom();
}

void GameView::onZoomHolderMouseMove(platform::MouseEvent& event) {
    const auto layerPoint = m_zoomHolder->globalToLocal({event.stageX, event.stageY});
    // Moves without a finger down come here as well; handleZoomOnMove ignores them.
    handleZoomOnMove(layerPoint.x, layerPoint.y);
}

void GameView::handleZoomOnMove(float x, float y, bool forced) {
    if (!m_zoomActive && !forced) return;
    const float lx = x - LENS_SIZE / 2, ly = y - LENS_SIZE / 2;
    m_zoomImageMask->setPosition(lx, ly);
    m_magnifierMain->setPosition(lx, ly);
    // The picture moves against the lens, so that the point under the finger lies in its middle.
    // For (150, 120) the lens corner is at (50, 20) and the picture is shifted by (-150, -120).
    // The picture point (160, 120) then appears at 100 + 2 * 10 = 120 across the lens, twice as
    // far from the middle as in the scene.
    m_zoomedImage->setPosition(-x, -y);
}

} // namespace kivora::lumenfind
