/*
 * Turns ActionEvents into their outside effects: web pages, a store call, the more-games popup or
 * the rewards screen. postConstruct binds the event types to methods, and inject supplies the
 * defaults those methods rely on. Links are found in two steps: linkTag builds a tag name from the
 * store family or operating system, then tagValue looks up the tag's value. Full-version and
 * rating requests share storeAction, which falls back to onGetMoreGames when no tag fits the
 * system.
 */
#include "kivora/lumenfind/handler/ActionsHandler.h"

#include "kivora/lumenfind/beans/IPlayerProgress.h"
#include "kivora/lumenfind/events/ViewData.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/utils/ExternalDataLoader.h"
#include "kivora/mobile/FGAppNetwork/DeviceInfo.h"
#include "kivora/mobile/FGAppNetwork/util/NetworkSettings.h"
#include "kivora/mobile/util/Device.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/system/UrlOpener.h"
#include "platform/ui/ViewNavigator.h"

#include <algorithm>
#include <cctype>

namespace kivora::lumenfind {

namespace {
constexpr const char* TAG = "actions";

// Empty text is refused explicitly, since all_of is true for an empty range. The unsigned char
// parameter keeps isdigit defined for bytes above 127.
bool allDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}
} // namespace

void ActionsHandler::inject(platform::BeanContext& context) {
    Bean::inject(context);
    navigator = context.get<platform::ViewNavigator>();
    playerProgress = context.get<IPlayerProgress>();
    // Each default fills only a member that is still unset, so a family, system or lookup assigned
    // before injection stays in force.
    if (storeFamily.empty()) storeFamily = LMFGlobals::storeFamily;
    if (!os) os = [] { return mobile::Device::os(); };
    if (!tagValue) tagValue = [](const std::string& tag) { return ExternalDataLoader::getDataByTag(tag); };
}

void ActionsHandler::postConstruct() {
    using Handler = void (ActionsHandler::*)(const std::optional<ActionData>&);
    const std::pair<const char*, Handler> table[] = {
        {ActionEvent::OPEN_FB, &ActionsHandler::handleOpenFB},
        {ActionEvent::READ_BOOK, &ActionsHandler::handleReadBook},
        {ActionEvent::BUY_BOOK, &ActionsHandler::handleBuyBook},
        {ActionEvent::GET_MORE_GAMES, &ActionsHandler::onGetMoreGames},
        {ActionEvent::BUY_FULL_VERSION, &ActionsHandler::onBuyFullVersion},
        {ActionEvent::RATE_IT_NOW, &ActionsHandler::onRateItNow},
        {ActionEvent::REMIND_ME_LATER, &ActionsHandler::onRemindMeLater},
    };
    for (const auto& [type, method] : table)
        addHandler<ActionEvent>(type, [this, m = method](ActionEvent& e) { (this->*m)(e.actionData); });
    addHandler<ActionEvent>(ActionEvent::GET_REWARD, [this](ActionEvent&) { onActionGetReward(); });
}

// The store family is tested before the system, so a "nook" device running Android gets the "nook"
// tag. An empty result means that no tag fits, and each caller picks its own fallback.
std::string ActionsHandler::linkTag(const std::string& base) const {
    if (storeFamily == "kindle") return base + "kindle";
    if (storeFamily == "nook") return base + "nook";
    unsigned system = os ? os() : mobile::Device::UNKNOWN;
    if (system == mobile::Device::IOS) return base + "ios";
    if (system == mobile::Device::ANDROID) return base + "android";
    return "";
}

void ActionsHandler::openTag(const std::string& tag) {
    std::string address = tagValue ? tagValue(tag) : std::string();
    // A missing lookup function and an unknown tag end the same way: a log entry, and nothing is
    // opened.
    if (address.empty()) {
        platform::Log::info(TAG, "no address for " + tag);
        return;
    }
    platform::UrlOpener::open(address);
}

// The rating and full-version links: a store call in the "nook" family, the more-games page on a
// system with no store of its own, else the tag's address.
void ActionsHandler::storeAction(const std::string& suffix) {
    std::string tag = linkTag("full_version_url_");
    if (tag.empty()) {
        onGetMoreGames(std::nullopt);
        return;
    }
    // Added only after the empty test, since a suffix would hide the missing base. Promo 2 on iOS
    // gives "full_version_url_ios_promo_2"; a rating passes no suffix and uses the plain tag.
    tag += suffix;
    if (storeFamily == "nook") {
        // In this family the tag's value is a product number for the store call, not an address,
        // so it bypasses openTag.
        std::string ean = tagValue ? tagValue(tag) : std::string();
        // Only a product number reaches the device extension.
        if (!allDigits(ean)) {
            platform::Log::warning(TAG, "store product number of " + tag + " is not a number; ignored");
            return;
        }
        mobile::DeviceInfo::goToNookStore(ean);
        return;
    }
    openTag(tag);
}

void ActionsHandler::handleOpenFB(const std::optional<ActionData>&) {
    std::string address = mobile::NetworkSettings::get(FACEBOOK_SETTING);
    // The network setting takes precedence; the built-in address serves only when it is empty.
    platform::UrlOpener::open(address.empty() ? std::string(DEFAULT_FACEBOOK_URL) : address);
}

void ActionsHandler::handleReadBook(const std::optional<ActionData>&) {}

void ActionsHandler::handleBuyBook(const std::optional<ActionData>&) {
    std::string tag = linkTag("buy_book_url_");
    // Any other system in the "android" family takes the Android page.
    openTag(tag.empty() ? std::string("buy_book_url_android") : tag);
}

void ActionsHandler::onGetMoreGames(const std::optional<ActionData>& actionData) {
    // The popup opens when ZRVQEnabled is set, or when the event carries data and ads are enabled;
    // otherwise the web page is used. The fallback call from storeAction passes no data, so it
    // reaches the popup only through ZRVQEnabled, and then with a null parent.
    if ((!actionData || !LMFGlobals::adsEnabled) && !LMFGlobals::ZRVQEnabled) {
        std::string site = mobile::NetworkSettings::get(WEB_SITE_SETTING);
        if (site.empty()) {
            platform::Log::info(TAG, std::string("no ") + WEB_SITE_SETTING +
                                         " set; the more-games page is not opened");
            return;
        }
        // Drops all trailing slashes, so the path joins the same way whether or not the setting
        // ends in one.
        while (!site.empty() && site.back() == '/')
            site.pop_back();
        platform::UrlOpener::open(site + MORE_GAMES_PATH);
        return;
    }
    PopupRegistry::open(MORE_GAMES_POPUP, actionData ? actionData->parent : nullptr, false);
}

void ActionsHandler::onBuyFullVersion(const std::optional<ActionData>& actionData) {
    // Title 1 stands in when the event has no data or no number.
    int promoNum = actionData && actionData->promoNum ? *actionData->promoNum : 1;
    storeAction("_promo_" + std::to_string(promoNum));
}

void ActionsHandler::onRateItNow(const std::optional<ActionData>&) {
    storeAction("");
}

void ActionsHandler::onRemindMeLater(const std::optional<ActionData>&) {}

void ActionsHandler::onActionGetReward() {
    ViewData data;
    // The install date is filled in only on Android and with player progress at hand; elsewhere
    // the field stays unset and the screen is still pushed.
    if ((os ? os() : mobile::Device::os()) == mobile::Device::ANDROID && playerProgress)
        data.installDate = playerProgress->installDate();
    if (navigator) navigator->pushView(nameOf(INCENTIVES_VIEW), data);
}

} // namespace kivora::lumenfind
