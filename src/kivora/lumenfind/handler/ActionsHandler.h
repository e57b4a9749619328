#pragma once
// Turns outside actions from the bus into links (store pages chosen by store family and system, the
// maker's pages), the more-games popup and the rewards screen.

#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/runtime/PopupId.h"
#include "kivora/lumenfind/views/ScreenId.h"
#include "platform/inject/Bean.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class ViewNavigator;
}

namespace kivora::lumenfind {

class IPlayerProgress;

class ActionsHandler : public platform::Bean {
public:
    // Settings naming the maker's pages; the Facebook page has a fixed default.
    static constexpr const char* WEB_SITE_SETTING = "LUMENFIND_WEB_URL";
    static constexpr const char* FACEBOOK_SETTING = "LUMENFIND_FACEBOOK_URL";
    static constexpr const char* DEFAULT_FACEBOOK_URL = "https://www.facebook.com/kivoragames";
    static constexpr const char* MORE_GAMES_PATH = "/m";
    static constexpr PopupId MORE_GAMES_POPUP = PopupId::MoreGamesPopup;
    static constexpr ScreenId INCENTIVES_VIEW = ScreenId::IncentivesView;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    void handleOpenFB(const std::optional<ActionData>& actionData);
    void handleReadBook(const std::optional<ActionData>& actionData);
    void handleBuyBook(const std::optional<ActionData>& actionData);
    void onGetMoreGames(const std::optional<ActionData>& actionData);
    void onBuyFullVersion(const std::optional<ActionData>& actionData);
    void onRateItNow(const std::optional<ActionData>& actionData);
    void onRemindMeLater(const std::optional<ActionData>& actionData);
    void onActionGetReward();

    std::shared_ptr<platform::ViewNavigator> navigator;
    // Where the first launch's date is kept (read for the rewards screen).
    std::shared_ptr<IPlayerProgress> playerProgress;

    // The edition's store family ("android", "kindle", "nook") and the system probe; tests change them.
    std::string storeFamily;
    std::function<unsigned()> os;
    // Where settings-file tags are read (the downloaded settings file by default).
    std::function<std::string(const std::string& tag)> tagValue;

private:
    // The settings-file tag for an action in this family and system, "" for the more-games fallback.
    std::string linkTag(const std::string& booksOrFull) const;
    void openTag(const std::string& tag);
    void storeAction(const std::string& tagBase);
};

} // namespace kivora::lumenfind
