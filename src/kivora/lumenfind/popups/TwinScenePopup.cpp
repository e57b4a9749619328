#include "kivora/lumenfind/popups/TwinScenePopup.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/popups/PopupSkin.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/spriteSheet/SpriteSheetData.h"
#include "platform/display/MouseEvent.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/PopupManager.h"

#include <algorithm>
#include <vector>

namespace kivora::lumenfind {

namespace {
// One entry per open game popup that holds a level paused.
std::vector<std::weak_ptr<ILevel>>& holds() {
    static std::vector<std::weak_ptr<ILevel>> h;
    return h;
}
} // namespace

int TwinScenePopup::holdsOn(const ILevel& level) {
    auto& h = holds();
    std::erase_if(h, [](const std::weak_ptr<ILevel>& w) { return w.expired(); });
    return int(std::count_if(h.begin(), h.end(), [&](const auto& w) { return w.lock().get() == &level; }));
}

TwinScenePopup::TwinScenePopup() {
    setSkinFactory([] { return std::make_shared<PopupSkin>(); });
    // Registered after the kit's back-key listener, so the key is taken before the beans arrive.
    m_listeners += addEventListener(ADDED_TO_STAGE, [this](platform::Event& e) {
        if (e.target() == this) joinedStage();
    });
    m_listeners += addEventListener(REMOVED_FROM_STAGE, [this](platform::Event& e) {
        if (e.target() == this) leftStage();
    });
}

TwinScenePopup::~TwinScenePopup() = default;

void TwinScenePopup::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    gameData = context.get<IGameData>();
}

std::shared_ptr<kivora::mobile::SpriteSheetButton> TwinScenePopup::makeSheetButton(const std::string& name,
                                                                                   const std::string& frame) {
    auto button = std::make_shared<kivora::mobile::SpriteSheetButton>();
    button->setName(name);
    button->setStyle("frameUp", frame + "_up");
    button->setStyle("frameDown", frame + "_down");
    return button;
}

std::shared_ptr<PopupSkin> TwinScenePopup::popupSkin() const {
    return std::dynamic_pointer_cast<PopupSkin>(skin());
}

void TwinScenePopup::joinedStage() {
    // A popup is opened once; each opening makes a new popup.
    if (m_opened) return;
    m_opened = true;
    RuntimeInjector::setUp(std::static_pointer_cast<TwinScenePopup>(shared_from_this()));
}

void TwinScenePopup::leftStage() {
    // Taken off without close() (the popup layer cleared): the level is not held by it any more.
    releaseLevel();
    m_tapListener.reset();
    if (auto s = popupSkin()) RuntimeInjector::tearDown(s);
    RuntimeInjector::tearDown(std::static_pointer_cast<TwinScenePopup>(shared_from_this()));
}

void TwinScenePopup::postConstruct() {
    // The skin was made when the popup joined the display; now it gets its beans and plays its opening.
    if (auto s = popupSkin()) RuntimeInjector::setUp(s);
    // Each popup has its own sheet; its buttons never free it, so it lives as long as the popup.
    setSheetData(std::make_shared<kivora::mobile::SpriteSheetData>(
        kivora::mobile::EmbeddedAsset(ASSETS_BUNDLE, BUTTONS_PNG),
        kivora::mobile::EmbeddedAsset(ASSETS_BUNDLE, BUTTONS_XML)));
    if (auto level = levelToPause()) {
        SoundEvent pause(SoundEvent::EVENT_PAUSE, NARRATION_SOUND_ID);
        dispatch(pause);
        level->setPopupActive(true);
        level->pause();
        m_heldLevel = level;
        holds().push_back(level);
    }
    m_tapListener = addEventListener(platform::MouseEvent::CLICK, [this](platform::Event& e) { onTap(e); });
}

std::shared_ptr<ILevel> TwinScenePopup::levelToPause() const {
    // The found-word popup leaves the level running while its word pops.
    if (!gameData || !LMFGlobals::PoppingWord.empty()) return nullptr;
    auto level = gameData->currentLevel();
    if (!level || !level->active()) return nullptr;
    return level;
}

void TwinScenePopup::onTap(platform::Event& event) {
    if (!m_outsideClickClose) return;
    auto s = skin();
    if (s && event.target() == s.get()) close();
}

void TwinScenePopup::close() {
    // Two ways of dismissing in one turn (the back key and a tap) must not resume the level twice.
    if (m_closed) return;
    m_closed = true;
    releaseLevel();
    if (auto layer = popupLayer()) layer->removePopup(this);
}

void TwinScenePopup::releaseLevel() {
    auto held = m_heldLevel.lock();
    if (!held) return;
    m_heldLevel.reset();
    auto& h = holds();
    auto mine = std::find_if(h.begin(), h.end(), [&](const auto& w) { return w.lock() == held; });
    if (mine != h.end()) h.erase(mine);
    // Another game popup still covers the level: it stays paused until that one goes too.
    if (holdsOn(*held) > 0) return;
    if (auto level = levelToPause(); level == held) {
        SoundEvent unpause(SoundEvent::EVENT_UNPAUSE, NARRATION_SOUND_ID);
        dispatch(unpause);
        level->setPopupActive(false);
        level->resume();
    }
}

void TwinScenePopup::setSheetData(std::shared_ptr<kivora::mobile::SpriteSheetData> data) {
    if (data == m_sheetData) return;
    m_sheetData = std::move(data);
    platform::Event e(SHEET_DATA_CHANGE);
    dispatchEvent(e);
}

} // namespace kivora::lumenfind
