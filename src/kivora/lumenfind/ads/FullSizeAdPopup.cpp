#include "kivora/lumenfind/ads/FullSizeAdPopup.h"

#include "kivora/lumenfind/resources/skin/ButtonAssets.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/mobile/FGAppNetwork/FGApps.h"
#include "kivora/mobile/FGAppNetwork/IAppInfo.h"
#include "kivora/mobile/FGAppNetwork/events/FGAppListEvent.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "kivora/mobile/components/spriteSheet/SpriteSheetData.h"
#include "platform/display/MouseEvent.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/PopupManager.h"

#include <cmath>

namespace kivora::lumenfind {

namespace {
struct PreparedAd {
    std::shared_ptr<platform::UIComponent> comp;
    platform::Connection listHandler;
};

PreparedAd& prepared() {
    static PreparedAd state;
    return state;
}
} // namespace

const std::shared_ptr<platform::UIComponent>& FullSizeAdPopup::comp() {
    auto& state = prepared();
    if (!state.comp) state.comp = std::make_shared<platform::Group>();
    return state.comp;
}

void FullSizeAdPopup::subscribeListHandler() {
    auto& handler = prepared().listHandler;
    if (handler.connected()) return;
    handler = kivora::mobile::FGApps::dispatcher().on<kivora::mobile::FGAppListEvent>(
        kivora::mobile::FGAppListEvent::FGAPP_LIST_EVENT,
        [](kivora::mobile::FGAppListEvent& event) { onFGAppListEvent1(event); });
}

void FullSizeAdPopup::unsubscribeListHandler() {
    prepared().listHandler.reset();
}

bool FullSizeAdPopup::listHandlerSubscribed() {
    return prepared().listHandler.connected();
}

void FullSizeAdPopup::reset() {
    prepared().listHandler.reset();
    prepared().comp.reset();
    adloaded = false;
}

void FullSizeAdPopup::onFGAppListEvent1(kivora::mobile::FGAppListEvent& event) {
    if (event.apps.empty()) {
        // A failed request also ends here; the next level start subscribes again.
        unsubscribeListHandler();
        return;
    }
    const auto& holder = comp();
    bool fresh = true;
    for (int i = 0; i < ENTRIES_TAKEN && i < int(event.apps.size()); ++i) {
        const auto& app = event.apps[std::size_t(i)];
        if (!app || app->imageHeight() <= MIN_AD_HEIGHT) continue;
        // Only the latest list's pictures are kept, so the holder stays small over a long run.
        if (fresh) {
            holder->removeChildren();
            fresh = false;
        }
        adloaded = true;
        holder->setSize(float(app->imageWidth()), float(app->imageHeight()));
        app->load();
        app->setContext(CONTEXT);
        holder->addChild(app);
    }
}

FullSizeAdPopup::FullSizeAdPopup()
    : m_holder(std::make_shared<platform::Group>()),
      m_loading(std::make_shared<kivora::mobile::AnimatedSpriteSheet>()),
      m_closeButton(std::make_shared<kivora::mobile::SpriteSheetButton>()) {
    m_holder->setName(FULL_AD_HOLDER);
    addChild(m_holder);
    m_loading->setName(LOADING_ANIMATION);
    m_loading->setMouseEnabled(false);
    m_loading->setAutoPlay(true);
    m_loading->setData(std::make_shared<kivora::mobile::SpriteSheetData>(
        kivora::mobile::EmbeddedAsset("clips", "LoadingAnimation_png"),
        kivora::mobile::EmbeddedAsset("clips", "LoadingAnimation_xml")));
    addChild(m_loading);
    m_closeButton->setName(CLOSE_BUTTON);
    m_closeButton->setData(ButtonAssets::getSpriteSheetData());
    m_closeButton->setStyle("frameUp", std::string("dialogue_close_up"));
    m_closeButton->setStyle("frameDown", std::string("dialogue_close_down"));
    addChild(m_closeButton);
    m_listeners += m_closeButton->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) {
        if (auto layer = popupLayer()) layer->removePopup(this);
    });
    m_listeners += addEventListener(ADDED_TO_STAGE, [this](platform::Event& e) {
        if (e.target() == this)
            RuntimeInjector::setUp(std::dynamic_pointer_cast<FullSizeAdPopup>(shared_from_this()));
    });
}

FullSizeAdPopup::~FullSizeAdPopup() = default;

void FullSizeAdPopup::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    scaler = context.get<IScaler>();
}

void FullSizeAdPopup::postConstruct() {
    m_holder->addChild(comp());
    unsubscribeListHandler();
    adloaded = false;
    watchPictures();
}

void FullSizeAdPopup::watchPictures() {
    m_pictureListeners.clear();
    // The list handler is off while the popup shows, so the entries are all there are.
    for (const auto& child : comp()->children()) {
        auto ad = std::dynamic_pointer_cast<kivora::mobile::IAppInfo>(child);
        if (!ad) continue;
        if (ad->isLoaded()) {
            pictureIn();
            return;
        }
        m_pictureListeners +=
            ad->addEventListener(kivora::mobile::IAppInfo::LOADED, [this](platform::Event&) { pictureIn(); });
    }
}

void FullSizeAdPopup::pictureIn() {
    m_pictureListeners.clear();
    m_loading->stop();
    m_loading->setVisible(false);
}

void FullSizeAdPopup::updateDisplayList(float width, float height) {
    platform::Group::updateDisplayList(width, height);
    graphics().clear();
    graphics().fillRect(0, 0, width, height, 0x000000, 0.8f);
    // An ad picture larger than the popup stays inside it.
    setMask(platform::Mask::rectangle(0, 0, width, height));
    m_loading->setPosition(std::floor((width - m_loading->width()) / 2),
                           std::floor((height - m_loading->height()) / 2));
    const auto& holder = comp();
    m_holder->setPosition(std::floor((width - holder->width()) / 2),
                          std::floor((height - holder->height()) / 2));
    m_closeButton->setPosition(width - m_closeButton->width() - 10, 10);
}

} // namespace kivora::lumenfind
