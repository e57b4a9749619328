#pragma once
// Decides at launch whether a rating prompt is due, counts entries into the play screen, opens the
// rating popup through the gate, and records the player's answers before the actions handler acts.

#include "kivora/lumenfind/runtime/PopupId.h"
#include "kivora/lumenfind/utils/IRateAppController.h"
#include "kivora/lumenfind/views/ScreenId.h"
#include "platform/events/Connection.h"
#include "platform/inject/Bean.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kivora::lumenfind {

class IGameData;
class RateStore;

class RateAppController : public IRateAppController, public platform::Bean {
public:
    static constexpr std::int64_t MIN_INTERVAL = 172800000; // 48 hours
    static constexpr int RATE_REMIND_ME = 0;
    static constexpr int RATE_NEVER = 1;
    static constexpr int RATE_DONE = 2;
    static constexpr int SHOW_AFTER_PLAYS = 10;

    static constexpr const char* ID_VERSION = "version";
    static constexpr const char* ID_TIMES_PLAYED = "timesPlayed";
    static constexpr const char* ID_RATE_STATUS = "rateStatus";
    static constexpr const char* ID_LAST_SHOWN = "lastShown";

    static constexpr PopupId RATE_POPUP = PopupId::RatePopup;
    static constexpr ScreenId GAME_VIEW_CLASS = ScreenId::GameView;
    static constexpr int HANDLER_PRIORITY = 1;

    void inject(platform::BeanContext& context) override;
    // The due decision, once per launch.
    void postConstruct() override;
    void preDestroy() override;

    bool showRateAppPopup() override;
    void onGameViewAdded();
    void onNeverRate();
    void onRateNow();
    void onRemindMe();

    bool ratePopupRequired() const { return m_ratePopupRequired; }

    std::shared_ptr<IGameData> gameData;
    std::shared_ptr<RateStore> rateStore;

private:
    std::string versionText() const;

    bool m_ratePopupRequired = false;
    platform::Connection m_viewAdded;
};

} // namespace kivora::lumenfind
