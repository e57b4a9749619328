/*
 * Asks the ad network for a list of apps and shows the picture of an app once it has loaded.
 * Reaching the stage sets the popup up through the injector; postConstruct() then prepares the
 * skin and, unless a global flag turns it off, requests the list. The answer comes back as an
 * event to onList(), which starts the loads, and onAppLoaded() adds a finished one to the content
 * group. Closing, destruction and removal from the stage all go through stopAll(), so late answers
 * find no listener.
 */
#include "kivora/lumenfind/popups/MoreGamesPopup.h"

#include "kivora/lumenfind/ads/AdsHandler.h"
#include "kivora/lumenfind/popups/MoreGamesPopupSkin.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/mobile/FGAppNetwork/FGAdTypes.h"
#include "kivora/mobile/FGAppNetwork/FGApps.h"
#include "kivora/mobile/FGAppNetwork/IAppInfo.h"
#include "kivora/mobile/FGAppNetwork/events/FGAppListEvent.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Label.h"
#include "platform/display/PictureEvent.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Group.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/VerticalLayout.h"

#include <algorithm>
#include <cmath>

namespace kivora::lumenfind {

namespace {
constexpr int OUTER = 2 * AdsHandler::SIDE_PADDING;
constexpr int INNER_SIDES = 2 * (AdsHandler::SIDE_PADDING + AdsHandler::INNER_PADDING_SIDES);
constexpr int INNER_HEIGHT = AdsHandler::INNER_PADDING_TOP + AdsHandler::INNER_PADDING_BOTTOM;

// The service takes whole pixels; a side that would be negative asks for nothing wider than 1.
unsigned wholePixels(double value) {
    // 119.8 becomes 119, while 0.4 and -30 both become 1. The test comes before the cast because
    // converting a negative double to unsigned is undefined.
    return value >= 1 ? static_cast<unsigned>(std::floor(value)) : 1u;
}
} // namespace

MoreGamesPopup::MoreGamesPopup() {
    setSkinFactory([] { return std::make_shared<MoreGamesPopupSkin>(); });
    m_listeners += addEventListener(ADDED_TO_STAGE, [this](platform::Event& e) {
        // The event can also concern a child, which is ignored here. m_opened keeps a second
        // arrival on the stage from setting the popup up again.
        if (e.target() != this || m_opened) return;
        m_opened = true;
        RuntimeInjector::setUp(std::dynamic_pointer_cast<MoreGamesPopup>(shared_from_this()));
    });
    m_listeners += addEventListener(REMOVED_FROM_STAGE, [this](platform::Event& e) {
        if (e.target() != this) return;
        // However it leaves (its parent screen going too), nothing may arrive afterwards.
        stopAll();
        // The skin was set up from postConstruct(), after the popup itself, so it is taken down
        // first.
        if (auto s = popupSkin()) RuntimeInjector::tearDown(s);
        RuntimeInjector::tearDown(std::dynamic_pointer_cast<MoreGamesPopup>(shared_from_this()));
    });
}

MoreGamesPopup::~MoreGamesPopup() = default;

std::shared_ptr<MoreGamesPopupSkin> MoreGamesPopup::popupSkin() const {
    return std::dynamic_pointer_cast<MoreGamesPopupSkin>(skin());
}

// Gives null while there is no skin; callers test the result before using it.
std::shared_ptr<platform::Group> MoreGamesPopup::contentGroup() const {
    auto s = skin();
    return s ? s->partAs<platform::Group>(MoreGamesPopupSkin::CONTENT_GROUP) : nullptr;
}

std::shared_ptr<platform::Label> MoreGamesPopup::loadingLabel() const {
    auto s = skin();
    return s ? s->partAs<platform::Label>(MoreGamesPopupSkin::LOADING_LABEL) : nullptr;
}

std::shared_ptr<platform::Bitmap> MoreGamesPopup::extraImage() const {
    auto s = skin();
    return s ? s->partAs<platform::Bitmap>(MoreGamesPopupSkin::EXTRA_IMAGE) : nullptr;
}

void MoreGamesPopup::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    scaler = context.get<IScaler>();
}

void MoreGamesPopup::postConstruct() {
    // Has to come first: the lookups of the skin and the extra image below need the skin to be
    // there.
    initialize();
    if (auto s = popupSkin()) RuntimeInjector::setUp(s);
    if (auto extra = extraImage())
        m_listeners += extra->addEventListener(platform::PictureEvent::READY,
                                               [this](platform::Event&) { onExtraImageLoaded(); });
    if (!LMFGlobals::ZRVQEnabled) requestList();
}

void MoreGamesPopup::preDestroy() {
    stopAll();
}

void MoreGamesPopup::requestList() {
    // Connected before getAds() is called, so an answer that arrives at once is not missed.
    m_listListener = kivora::mobile::FGApps::dispatcher().on<kivora::mobile::FGAppListEvent>(
        kivora::mobile::FGAppListEvent::FGAPP_LIST_EVENT,
        [this](kivora::mobile::FGAppListEvent& event) { onList(event); });
    // Without a scaler both sides count as 0, and wholePixels() still turns the result into a
    // request of at least 1 by 1.
    const double width = scaler ? scaler->width() : 0;
    const double height = scaler ? scaler->height() : 0;
    auto group = contentGroup();
    auto layout = group ? std::dynamic_pointer_cast<platform::VerticalLayout>(group->layout()) : nullptr;
    const double gap = layout ? layout->gap() : 0;
    const double w = width - INNER_SIDES;
    // The height left after the paddings and the layout's gap is divided among the six ads. If the
    // paddings came to 100 and the gap to 12, a height of 1000 would give (1000 - 100 - 12) / 6 =
    // 148 for an ad.
    const double h = (height - OUTER - INNER_HEIGHT - gap) / ADS_COUNT;
    m_adWidth = wholePixels(w);
    m_adHeight = wholePixels(h);
    kivora::mobile::FGApps::getAds(kivora::mobile::FGAdTypes::TopPage, ADS_COUNT, m_adWidth, m_adHeight);
}

void MoreGamesPopup::onList(kivora::mobile::FGAppListEvent& event) {
    // An empty answer changes nothing but the loading text; a list received earlier stays in
    // place.
    if (event.apps.empty()) {
        if (auto label = loadingLabel()) label->setText(NO_GAMES_TEXT);
        // A label is no component: the list learns of its new size from here.
        if (auto group = contentGroup()) {
            group->invalidateSize();
            group->invalidateDisplayList();
        }
        return;
    }
    // A later list replaces the one shown so far; its pictures stop loading.
    for (auto& listener : m_appListeners)
        listener.reset();
    m_appListeners.clear();
    // Only as many as the popup asked for: a longer list would load pictures nobody sees.
    const auto shown = std::min<std::size_t>(event.apps.size(), ADS_COUNT);
    m_apps.assign(event.apps.begin(), event.apps.begin() + static_cast<std::ptrdiff_t>(shown));
    for (const auto& app : m_apps) {
        if (!app) continue;
        // The listener belongs to the app, so a shared pointer inside it would make the app keep
        // itself alive.
        std::weak_ptr<kivora::mobile::IAppInfo> weak = app;
        m_appListeners.push_back(
            app->addEventListener(kivora::mobile::IAppInfo::LOADED, [this, weak](platform::Event&) {
                if (auto a = weak.lock()) onAppLoaded(a);
            }));
        // Loading starts after the listener is in place, so a picture that is ready immediately is
        // still shown.
        app->load();
    }
}

void MoreGamesPopup::onAppLoaded(const std::shared_ptr<kivora::mobile::IAppInfo>& app) {
    auto it = std::find(m_apps.begin(), m_apps.end(), app);
    if (it != m_apps.end()) m_appListeners[std::size_t(it - m_apps.begin())].reset();
    auto group = contentGroup();
    if (!group) return;
    auto wrapper = std::make_shared<platform::Group>();
    // The wrapper has the declared size and is then scaled down, never up. For an ad of 400 by 200
    // where 300 by 100 was asked for, the factors are 0.75 and 0.5; the smaller one wins and the
    // ad appears as 200 by 100, with its proportions kept.
    wrapper->setSize(float(app->imageWidth()), float(app->imageHeight()));
    // An ad declared larger than the size asked for is shown at that size, so that six fit the list.
    if (app->imageWidth() > 0 && app->imageHeight() > 0 && m_adWidth > 0 && m_adHeight > 0)
        wrapper->setScale(std::min({1.f, float(m_adWidth) / float(app->imageWidth()),
                                    float(m_adHeight) / float(app->imageHeight())}));
    app->setContext(CONTEXT);
    wrapper->addChild(app);
    group->addChild(wrapper);
    // The loading text gives way to the first entry.
    if (auto label = loadingLabel(); label && label->parent()) label->parent()->removeChild(label);
}

void MoreGamesPopup::onExtraImageLoaded() {
    auto extra = extraImage();
    // A hidden extra image must not remove the loading text, since nothing would then be seen in
    // its place.
    if (!extra || !extra->visible()) return;
    if (auto label = loadingLabel(); label && label->parent()) label->parent()->removeChild(label);
    const double height = scaler ? scaler->height() : 0;
    // The limit of 0 keeps the height from going negative on a very low screen or without a
    // scaler.
    extra->setHeight(float(std::max(0.0, height - OUTER - INNER_HEIGHT)));
}

// May run several times for one popup, so it must stay harmless when repeated. The listeners go
// before the loads are cancelled, so that a cancelled app cannot call back into onAppLoaded().
// m_apps is left filled, and apps() still returns the last list.
void MoreGamesPopup::stopAll() {
    for (std::size_t i = 0; i < m_appListeners.size(); ++i)
        m_appListeners[i].reset();
    m_appListeners.clear();
    for (const auto& app : m_apps)
        if (app) (void)app->cancelLoading();
    m_listListener.reset();
}

void MoreGamesPopup::close() {
    if (m_closed) return;
    // Set before the popup leaves its layer, so a close() called during the removal returns at
    // once.
    m_closed = true;
    stopAll();
    if (auto layer = popupLayer()) layer->removePopup(this);
}

} // namespace kivora::lumenfind
