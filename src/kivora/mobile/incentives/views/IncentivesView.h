#pragma once
// The rewards screen: asks the rewards service for the reward's status, shows one of five states,
// and sends the claim with the player's user name and password.

#include "platform/events/Connection.h"
#include "platform/timing/Clock.h"
#include "platform/ui/View.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Button;
class Group;
class Label;
} // namespace platform

namespace kivora::mobile {

namespace incentives {
class IncentivesPanel;
class FerngrovePreview;
} // namespace incentives

class FGIncentivesResultEvent;
class FGIncentivesStatusEvent;
class TextEntry;

class IncentivesView : public platform::View {
public:
    static constexpr const char* TITLE = "Fernbgrove";
    static constexpr const char* LOADING = "loading";
    static constexpr const char* REWARD_DELAYED = "rewardDelayed";
    static constexpr const char* REWARD_UNAVAILABLE = "rewardUnavailable";
    static constexpr const char* REWARD_AVAILABLE = "rewardAvailable";
    static constexpr const char* REWARD_RECEIVED = "rewardReceived";
    static constexpr const char* ERROR_MESSAGE_CHANGE = "errorMessageChange";
    static constexpr const char* SKIN_SCALE_CHANGE = "skinScaleChange";
    static constexpr platform::TimeMs ANDROID_DELAY = 900000;
    // The maker's mobile web page: a setting, with this path.
    static constexpr const char* WEB_URL_SETTING = "LUMENFIND_WEB_URL";
    static constexpr const char* WEB_PATH = "/m";

    // Reads the install date (milliseconds of the first start, as text) from the view's data; by
    // default the data is that optional text itself.
    using InstallDateReader = std::function<std::optional<std::string>(const std::any&)>;

    explicit IncentivesView(InstallDateReader installDateOf = {});
    ~IncentivesView() override;

    const std::string& viewState() const { return m_viewState; }
    // The frame's scale, or 1 while there is no frame; SKIN_SCALE_CHANGE when it changes.
    double skinScale() const { return m_skinScale; }
    const std::string& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::string& message);

    // Kept for the run, shared by every visit: process-wide, since each visit makes a new screen and
    // the kit has no bean of its own to hold them; resetShared() forgets them (tests).
    static const std::string& delayInfo();
    static const std::string& rewardInfo();
    static const std::string& userName();
    static void resetShared();

    const std::shared_ptr<TextEntry>& userNameField() const { return m_userNameField; }
    const std::shared_ptr<TextEntry>& passwordField() const { return m_passwordField; }
    const std::shared_ptr<platform::Button>& getItemButton() const { return m_getItemButton; }
    // The frame's close button (none before the frame is made).
    std::shared_ptr<platform::Button> closeButton() const;
    // The info text's top line, composed when the screen is made.
    const std::string& infoTopText() const { return m_infoTopText; }
    // The panel of the state shown, and the message line.
    std::shared_ptr<incentives::IncentivesPanel> currentPanel() const;
    const std::shared_ptr<platform::Label>& messageLabel() const { return m_message; }
    const std::shared_ptr<incentives::FerngrovePreview>& preview() const { return m_preview; }

    void handleClose();
    void handleGetItem();
    void handleClickFG();

protected:
    void attachSkin() override;
    void detachSkin() override;
    void partAdded(const std::string& name,
                   const std::shared_ptr<platform::DisplayObject>& instance) override;

private:
    void onActivated();
    void setViewState(const std::string& state);
    void updateSkinScale();
    void handleIncentivesState(const FGIncentivesStatusEvent& event);
    void handleIncentivesResult(const FGIncentivesResultEvent& event);
    std::shared_ptr<incentives::IncentivesPanel> buildAvailablePanel();
    std::shared_ptr<incentives::IncentivesPanel> picturePanel(const char* picture);

    InstallDateReader m_installDateOf;
    std::string m_viewState;
    std::string m_errorMessage;
    double m_skinScale = 1;
    std::string m_infoTopText;
    std::shared_ptr<platform::Group> m_content;
    std::shared_ptr<platform::Label> m_message;
    std::shared_ptr<platform::Label> m_panelText;
    std::shared_ptr<incentives::FerngrovePreview> m_preview;
    std::map<std::string, std::shared_ptr<incentives::IncentivesPanel>> m_panels;
    std::shared_ptr<TextEntry> m_userNameField;
    std::shared_ptr<TextEntry> m_passwordField;
    std::shared_ptr<platform::Button> m_getItemButton;
    platform::Connection m_closeClick;
    platform::Connection m_frameScale;
    platform::Connection m_statusListener;
    platform::Connection m_resultListener;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::mobile
