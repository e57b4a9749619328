#include "kivora/mobile/incentives/views/IncentivesView.h"

#include "kivora/mobile/FGAppNetwork/FGIncentives.h"
#include "kivora/mobile/FGAppNetwork/events/FGIncentivesResultEvent.h"
#include "kivora/mobile/FGAppNetwork/events/FGIncentivesStatusEvent.h"
#include "kivora/mobile/FGAppNetwork/util/NetworkSettings.h"
#include "kivora/mobile/incentives/components/Assets.h"
#include "kivora/mobile/incentives/components/TextEntry.h"
#include "kivora/mobile/incentives/skins/ImageButtonSkin.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Label.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/system/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"
#include "platform/ui/ViewNavigator.h"

#include <algorithm>
#include <charconv>

namespace kivora::mobile {

namespace {
constexpr const char* TAG = "rewards";
constexpr double DESIGN_WIDTH = 480;
constexpr double DESIGN_HEIGHT = 800;
constexpr platform::TimeMs MINUTE_MS = 60000;

struct Shared {
    std::string delayInfo;
    std::string rewardInfo;
    std::string userName;
};
Shared& shared() {
    static Shared s;
    return s;
}

std::optional<std::string> defaultInstallDate(const std::any& data) {
    if (const auto* text = std::any_cast<std::optional<std::string>>(&data)) return *text;
    if (const auto* text = std::any_cast<std::string>(&data)) return *text;
    return std::nullopt;
}

std::optional<platform::TimeMs> parseMs(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    // A fractional part ("1699999999999.0") is dropped.
    if (error != std::errc() || (at != end && *at != '.')) return std::nullopt;
    return platform::TimeMs(value);
}

// The amount as text, or none when it is missing, zero or empty.
std::optional<std::string> amountOf(const nlohmann::json& reward) {
    if (!reward.is_object() || !reward.contains("amount")) return std::nullopt;
    const auto& amount = reward["amount"];
    if (amount.is_number()) {
        if (amount.get<double>() == 0) return std::nullopt;
        return amount.is_number_float() ? amount.dump() : std::to_string(amount.get<long long>());
    }
    if (amount.is_string() && !amount.get<std::string>().empty() && amount.get<std::string>() != "0")
        return amount.get<std::string>();
    return std::nullopt;
}

std::shared_ptr<platform::Label> label(const std::string& text, float size = 24) {
    auto l = std::make_shared<platform::Label>(text);
    l->setFontSize(size);
    l->setColor(0xFFFFFF);
    return l;
}
} // namespace

IncentivesView::IncentivesView(InstallDateReader installDateOf)
    : m_installDateOf(installDateOf ? std::move(installDateOf) : InstallDateReader(defaultInstallDate)),
      m_errorMessage("Get your Reward!"), m_content(std::make_shared<platform::Group>()),
      m_title(label(TITLE, 32)), m_message(label(m_errorMessage)), m_panelText(label("")),
      m_userNameField(std::make_shared<TextEntry>()), m_passwordField(std::make_shared<TextEntry>(true)),
      m_getItemButton(std::make_shared<platform::Button>()),
      m_closeButton(std::make_shared<platform::Button>()) {
    // The top line of the info text is composed once, with the reward known so far.
    const std::string& reward = shared().rewardInfo;
    m_infoTopText = "Enter your Ferngrove username to get\n" +
                    (reward.empty() ? std::string("your reward") : reward) + "\nNot a member yet? Go to";

    if (auto background = incentives::Assets::getImage("BackgroundImage").instantiateBitmap())
        addChild(background);
    addChild(m_content);
    m_title->setPosition(20, 10);
    addChild(m_title);
    m_closeButton->setSkinFactory([] { return std::make_shared<incentives::IncentivesCloseButtonSkin>(); });
    m_closeButton->setSize(48, 48);
    addChild(m_closeButton);
    m_getItemButton->setSkinFactory(
        [] { return std::make_shared<incentives::IncenvitesGetItemButtonSkin>(); });
    m_getItemButton->setSize(200, 60);

    m_message->setPosition(40, 80);
    m_content->addChild(m_message);
    m_panelText->setPosition(40, 130);
    for (const char* state : {LOADING, REWARD_DELAYED, REWARD_UNAVAILABLE, REWARD_RECEIVED}) {
        auto panel = std::make_shared<platform::Group>();
        panel->setPosition(0, 120);
        m_panels[state] = panel;
    }
    m_panels[REWARD_AVAILABLE] = buildAvailablePanel();
    setViewState(LOADING);

    m_listeners += m_closeButton->addEventListener(platform::MouseEvent::CLICK,
                                                   [this](platform::Event&) { handleClose(); });
    m_listeners += m_getItemButton->addEventListener(platform::MouseEvent::CLICK,
                                                     [this](platform::Event&) { handleGetItem(); });
    m_listeners += addEventListener(VIEW_ACTIVATE, [this](platform::Event& e) {
        if (e.target() == this) onActivated();
    });
}

IncentivesView::~IncentivesView() = default;

std::shared_ptr<platform::Group> IncentivesView::buildAvailablePanel() {
    auto panel = std::make_shared<platform::Group>();
    panel->setPosition(0, 120);
    if (auto preview = incentives::Assets::getImage("PresentImage").instantiateBitmap())
        panel->addChild(preview);
    auto info = label(m_infoTopText, 20);
    info->setPosition(40, 0);
    panel->addChild(info);
    auto link = label("Ferngrove", 20);
    link->setPosition(40, 90);
    m_listeners +=
        link->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { handleClickFG(); });
    panel->addChild(link);
    auto bottom = label("and become part of the coolest game world ever!", 20);
    bottom->setPosition(40, 120);
    panel->addChild(bottom);
    m_userNameField->setPosition(40, 170);
    panel->addChild(m_userNameField);
    m_passwordField->setPosition(40, 230);
    panel->addChild(m_passwordField);
    m_getItemButton->setPosition(40, 300);
    panel->addChild(m_getItemButton);
    return panel;
}

const std::string& IncentivesView::delayInfo() {
    return shared().delayInfo;
}
const std::string& IncentivesView::rewardInfo() {
    return shared().rewardInfo;
}
const std::string& IncentivesView::userName() {
    return shared().userName;
}
void IncentivesView::resetShared() {
    shared() = Shared{};
}

void IncentivesView::setErrorMessage(const std::string& message) {
    if (message == m_errorMessage) return;
    m_errorMessage = message;
    m_message->setText(message);
    platform::Event changed(ERROR_MESSAGE_CHANGE);
    dispatchEvent(changed);
}

void IncentivesView::setViewState(const std::string& state) {
    if (auto old = m_panels.find(m_viewState); old != m_panels.end() && old->second->parent())
        m_content->removeChild(old->second);
    m_viewState = state;
    auto panel = m_panels[state];
    if (m_panelText->parent()) m_panelText->parent()->removeChild(m_panelText);
    if (state == REWARD_DELAYED) m_panelText->setText(shared().delayInfo);
    if (state == REWARD_RECEIVED) m_panelText->setText(shared().rewardInfo);
    if (state == LOADING) m_panelText->setText("Loading...");
    if (state != REWARD_AVAILABLE && state != REWARD_UNAVAILABLE) panel->addChild(m_panelText);
    m_content->addChildAt(panel, 0);
}

void IncentivesView::onActivated() {
    std::optional<std::string> installDate = m_installDateOf(data());
    if (installDate && !installDate->empty()) {
        if (auto installed = parseMs(*installDate)) {
            const platform::TimeMs elapsed = platform::Clock::current().wallTimeMs() - *installed;
            if (elapsed < ANDROID_DELAY) {
                const platform::TimeMs left = ANDROID_DELAY - elapsed;
                const long long minutes = (left + MINUTE_MS - 1) / MINUTE_MS;
                shared().delayInfo = "Please come back after " + std::to_string(minutes) +
                                     (minutes < 2 ? " minute" : " minutes") + "\nto receive your reward!";
                setViewState(REWARD_DELAYED);
                return;
            }
        } else {
            platform::Log::warning(TAG, "the install date is not a number; the reward is asked for at once");
        }
    }
    setViewState(LOADING);
    if (!m_statusListener.connected())
        m_statusListener = FGIncentives::dispatcher().on<FGIncentivesStatusEvent>(
            FGIncentivesStatusEvent::FG_INCENTIVES_STATUS_EVENT,
            [this](FGIncentivesStatusEvent& e) { handleIncentivesState(e); });
    if (!m_resultListener.connected())
        m_resultListener = FGIncentives::dispatcher().on<FGIncentivesResultEvent>(
            FGIncentivesResultEvent::FG_INCENTIVES_RESULT_EVENT,
            [this](FGIncentivesResultEvent& e) { handleIncentivesResult(e); });
    FGIncentives::getIncentivesStatus();
}

void IncentivesView::handleIncentivesState(const FGIncentivesStatusEvent& event) {
    if (event.errCode != FGOperationResultEvent::ERR_NOERR || !event.reward) {
        setErrorMessage("Please try again later.");
        setViewState(REWARD_UNAVAILABLE);
        return;
    }
    if (auto amount = amountOf(*event.reward)) shared().rewardInfo = *amount + " Gold Coins";
    if (event.status == FGIncentivesStatusEvent::STATUS_AVAILABLE) {
        setViewState(REWARD_AVAILABLE);
    } else if (event.status == FGIncentivesStatusEvent::STATUS_TAKEN) {
        setErrorMessage("Already received reward!");
        setViewState(REWARD_UNAVAILABLE);
    }
}

void IncentivesView::handleGetItem() {
    if (m_userNameField->text().empty()) {
        setErrorMessage("Enter Username.");
        return;
    }
    if (m_passwordField->text().empty()) {
        setErrorMessage("Enter Password.");
        return;
    }
    shared().userName = m_userNameField->text();
    FGIncentives::getIncentivesReward(m_userNameField->text(), m_passwordField->text());
    setErrorMessage("Getting Reward...");
    m_getItemButton->setEnabled(false);
}

void IncentivesView::handleIncentivesResult(const FGIncentivesResultEvent& event) {
    m_getItemButton->setEnabled(true);
    if (event.result == FGIncentivesResultEvent::RESULT_SUCCESS)
        setViewState(REWARD_RECEIVED);
    else
        setErrorMessage(event.errMessage);
}

void IncentivesView::handleClose() {
    if (auto nav = navigator()) nav->popView();
}

void IncentivesView::handleClickFG() {
    const std::string site = NetworkSettings::get(WEB_URL_SETTING);
    if (site.empty()) {
        platform::Log::info(TAG, "no address of the maker's web page is set");
        return;
    }
    (void)platform::UrlOpener::open(site + WEB_PATH);
}

void IncentivesView::updateDisplayList(float width, float height) {
    platform::View::updateDisplayList(width, height);
    const auto& facts = platform::RuntimeFacts::current();
    const double appWidth = facts.applicationWidth() > 0 ? facts.applicationWidth() : width;
    const double appHeight = facts.applicationHeight() > 0 ? facts.applicationHeight() : height;
    m_skinScale = std::min(appWidth / DESIGN_WIDTH, appHeight / DESIGN_HEIGHT);
    if (!(m_skinScale > 0)) m_skinScale = 1;
    m_content->setScale(float(m_skinScale));
    const float barScale = float(facts.dpi() / DEFAULT_ACTION_BAR_DPI);
    m_title->setScale(barScale);
    m_closeButton->setScale(barScale);
    m_closeButton->setPosition(width - 48 * barScale - 10, 10);
    m_content->setPosition(0, 60 * barScale);
}

} // namespace kivora::mobile
