#include "kivora/mobile/incentives/views/IncentivesView.h"

#include "kivora/mobile/FGAppNetwork/FGIncentives.h"
#include "kivora/mobile/FGAppNetwork/events/FGIncentivesResultEvent.h"
#include "kivora/mobile/FGAppNetwork/events/FGIncentivesStatusEvent.h"
#include "kivora/mobile/FGAppNetwork/util/NetworkSettings.h"
#include "kivora/mobile/incentives/components/FerngroveInfoText.h"
#include "kivora/mobile/incentives/components/FerngrovePreview.h"
#include "kivora/mobile/incentives/components/IncentivesActionBar.h"
#include "kivora/mobile/incentives/components/IncentivesPanel.h"
#include "kivora/mobile/incentives/components/TextEntry.h"
#include "kivora/mobile/incentives/skins/Assets.h"
#include "kivora/mobile/incentives/skins/ImageButtonSkin.h"
#include "kivora/mobile/incentives/views/IncentivesViewSkin.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Label.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/system/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"
#include "platform/ui/VerticalLayout.h"
#include "platform/ui/ViewNavigator.h"

#include <algorithm>
#include <charconv>

namespace kivora::mobile {

namespace {
constexpr const char* TAG = "rewards";
constexpr platform::TimeMs MINUTE_MS = 60000;
constexpr float MESSAGE_SIZE = 26;
constexpr float TEXT_SIZE = 22;
// The invitation in the bubble reads as large as the entries below it.
constexpr float INVITATION_SIZE = 24;
constexpr float PICTURE_SIZE = 160;
// The texts wrap inside the 480-wide column, clear of its edges.
constexpr float TEXT_WIDTH = 456;
// The preview is drawn for a wider page; here it shares the column with the form.
constexpr float PREVIEW_SCALE = TEXT_WIDTH / incentives::FerngrovePreview::WIDTH;

// Outlives any single view, so a reward text learned on one visit is already there when the next
// view's constructor reads it.
struct Shared {
    std::string delayInfo;
    std::string rewardInfo;
    std::string userName;
};
Shared& shared() {
    static Shared s;
    return s;
}

// Accepts data holding either an optional text or a plain text. The pointer form of any_cast gives
// null on a type mismatch instead of throwing, so empty or foreign data ends as no date.
std::optional<std::string> defaultInstallDate(const std::any& data) {
    if (const auto* text = std::any_cast<std::optional<std::string>>(&data)) return *text;
    if (const auto* text = std::any_cast<std::string>(&data)) return *text;
    return std::nullopt;
}

// Reads a whole number from the very first character: "1500" and "1500.7" both give 1500, while
// "", "abc", "15x" and a number too large for long long give none.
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
    // The number 500 gives "500" and 2.5 gives "2.5". A zero counts as no amount, and so does the
    // string "0" further down.
    if (amount.is_number()) {
        if (amount.get<double>() == 0) return std::nullopt;
        return amount.is_number_float() ? amount.dump() : std::to_string(amount.get<long long>());
    }
    if (amount.is_string() && !amount.get<std::string>().empty() && amount.get<std::string>() != "0")
        return amount.get<std::string>();
    return std::nullopt;
}

std::shared_ptr<platform::Label> label(const std::string& text, float size) {
    auto l = std::make_shared<platform::Label>(text);
    l->setFontFamily(incentives::Assets::TEXT_FONT);
    l->setFontSize(size);
    l->setColor(0x3B2A10);
    l->setTextAlign(platform::TextAlign::Center);
    l->setMultiline(true);
    l->setWidth(TEXT_WIDTH);
    l->setMouseEnabled(false);
    return l;
}
} // namespace

// The message label is made from m_errorMessage, which works because that member is declared
// before m_message and is therefore initialized first. Keep that order in the class.
IncentivesView::IncentivesView(InstallDateReader installDateOf)
    : m_installDateOf(installDateOf ? std::move(installDateOf) : InstallDateReader(defaultInstallDate)),
      m_errorMessage("Get your Reward!"), m_content(std::make_shared<platform::Group>()),
      m_message(label(m_errorMessage, MESSAGE_SIZE)), m_panelText(label("", TEXT_SIZE)),
      m_userNameField(std::make_shared<TextEntry>()), m_passwordField(std::make_shared<TextEntry>(true)),
      m_getItemButton(std::make_shared<platform::Button>()) {
    incentives::Assets::embedFonts();
    // The top line of the info text is composed once, with the reward known so far.
    m_infoTopText = incentives::FerngroveInfoText::topTextFor(shared().rewardInfo);

    setSkinFactory([] { return std::make_shared<incentives::IncentivesViewSkin>(); });
    registerSkinPart("contentGroup", true);
    registerSkinPart("closeButton", true);
    registerSkinPart("actionBar");

    auto column = std::make_shared<platform::VerticalLayout>();
    column->setGap(12);
    column->setHorizontalAlign(platform::HorizontalAlign::Center);
    // Room between the texts and the edges of the background rectangle.
    column->setPaddingTop(14);
    column->setPaddingBottom(18);
    m_content->setLayout(column);
    // The message goes in first; setViewState later inserts the panel at 0 and the text at 1,
    // which keeps this line at the bottom.
    m_content->addChild(m_message);
    m_getItemButton->setName("getItemButton");
    m_getItemButton->setSkinFactory(
        [] { return std::make_shared<incentives::IncenvitesGetItemButtonSkin>(); });
    m_getItemButton->setSize(260, 72);

    // The panels must be in the map before setViewState(LOADING) runs below, since that call takes
    // its panel from there.
    m_panels[LOADING] = picturePanel("IdlePuppyImage");
    m_panels[REWARD_DELAYED] = picturePanel("GoldPotImage");
    m_panels[REWARD_UNAVAILABLE] = picturePanel("PresentImage");
    m_panels[REWARD_RECEIVED] = picturePanel("OpenedPresentImage");
    auto coins = incentives::Assets::getImage("GoldCoinsImage").instantiateBitmap();
    coins->setSize(220, 140);
    m_panels[REWARD_RECEIVED]->addElement(coins);
    m_panels[REWARD_AVAILABLE] = buildAvailablePanel();
    for (auto& [state, panel] : m_panels)
        panel->setName(state);
    setViewState(LOADING);

    m_listeners += m_getItemButton->addEventListener(platform::MouseEvent::CLICK,
                                                     [this](platform::Event&) { handleGetItem(); });
    // Activation events aimed at another target are ignored, so that they start no status request.
    m_listeners += addEventListener(VIEW_ACTIVATE, [this](platform::Event& e) {
        if (e.target() == this) onActivated();
    });
}

IncentivesView::~IncentivesView() = default;

// Returns a panel even when the picture yields no bitmap, so the state can still be shown, only
// without its image.
std::shared_ptr<incentives::IncentivesPanel> IncentivesView::picturePanel(const char* picture) {
    auto panel = std::make_shared<incentives::IncentivesPanel>();
    if (auto p = incentives::Assets::getImage(picture).instantiateBitmap()) {
        p->setName(picture);
        // Sized before it loads, so that the column is laid out for it from the start.
        p->setSize(PICTURE_SIZE, PICTURE_SIZE);
        panel->addElement(p);
    }
    return panel;
}

std::shared_ptr<incentives::IncentivesPanel> IncentivesView::buildAvailablePanel() {
    auto panel = std::make_shared<incentives::IncentivesPanel>();
    m_preview =
        std::make_shared<incentives::FerngrovePreview>(shared().rewardInfo, [this] { handleClickFG(); });
    m_preview->setScale(PREVIEW_SCALE);
    m_preview->setTextScale(INVITATION_SIZE / (PREVIEW_SCALE * incentives::FerngroveInfoText::FONT_SIZE));
    panel->addElement(m_preview);
    m_userNameField->setName("userNameField");
    m_passwordField->setName("passwordField");
    panel->addElement(m_userNameField);
    panel->addElement(m_passwordField);
    panel->addElement(m_getItemButton);
    return panel;
}

std::shared_ptr<platform::Button> IncentivesView::closeButton() const {
    return skin() ? skin()->partAs<platform::Button>("closeButton") : nullptr;
}

void IncentivesView::attachSkin() {
    platform::View::attachSkin();
    if (auto frame = std::dynamic_pointer_cast<incentives::IncentivesViewSkin>(skin()))
        m_frameScale = frame->addEventListener(incentives::IncentivesViewSkin::SCALE_CHANGE,
                                               [this](platform::Event&) { updateSkinScale(); });
    updateSkinScale();
}

void IncentivesView::detachSkin() {
    m_frameScale.reset();
    platform::View::detachSkin();
    updateSkinScale();
}

void IncentivesView::updateSkinScale() {
    auto frame = std::dynamic_pointer_cast<incentives::IncentivesViewSkin>(skin());
    const double scale = frame ? frame->scale() : 1;
    if (scale == m_skinScale) return;
    m_skinScale = scale;
    platform::Event changed(SKIN_SCALE_CHANGE);
    dispatchEvent(changed);
}

// Null before the first setViewState, when m_viewState is still empty and matches no key. Using
// find keeps the lookup from adding an entry.
std::shared_ptr<incentives::IncentivesPanel> IncentivesView::currentPanel() const {
    auto it = m_panels.find(m_viewState);
    return it == m_panels.end() ? nullptr : it->second;
}

void IncentivesView::partAdded(const std::string& name,
                               const std::shared_ptr<platform::DisplayObject>& instance) {
    if (name == "contentGroup") {
        // The content was assembled in the constructor, so the frame receives it as one child,
        // whichever state is current.
        if (auto group = std::dynamic_pointer_cast<platform::Group>(instance)) group->addChild(m_content);
    } else if (name == "closeButton") {
        m_closeClick = instance->addEventListener(platform::MouseEvent::CLICK,
                                                  [this](platform::Event&) { handleClose(); });
    } else if (name == "actionBar") {
        if (auto bar = std::dynamic_pointer_cast<incentives::IncentivesActionBar>(instance))
            bar->setTitle(TITLE);
    }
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
// Assigns into the same static object, so references handed out earlier by the accessors stay
// valid and now read as empty strings.
void IncentivesView::resetShared() {
    shared() = Shared{};
}

// Sets the line below the panel, which carries prompts and progress as well as errors. Repeating
// the current text does nothing: no new layout and no event.
void IncentivesView::setErrorMessage(const std::string& message) {
    if (message == m_errorMessage) return;
    m_errorMessage = message;
    m_message->setText(message);
    if (auto frame = skin()) frame->invalidateDisplayList();
    // Sent last, so that a listener reading errorMessage() finds the new text.
    platform::Event changed(ERROR_MESSAGE_CHANGE);
    dispatchEvent(changed);
}

// Swaps the current panel for the one of the given state, then places the shared text line if the
// state uses it. The state must be one of the keys the constructor filled, because operator[]
// would insert a null panel for another name. The delay and reward texts are read at this moment,
// so a later change to the shared record needs another call to show.
void IncentivesView::setViewState(const std::string& state) {
    // Has to come before m_viewState changes, since currentPanel() finds the old panel through it.
    if (auto old = currentPanel(); old && old->parent()) m_content->removeChild(old);
    m_viewState = state;
    auto panel = m_panels[state];
    // The text line is taken out first, so a state that does not use it shows no leftover from the
    // previous one.
    if (auto holder = m_panelText->parent()) holder->removeChild(m_panelText);
    if (state == REWARD_DELAYED) m_panelText->setText(shared().delayInfo);
    if (state == REWARD_RECEIVED) m_panelText->setText(shared().rewardInfo);
    if (state == LOADING) m_panelText->setText("Loading...");
    // Each state's panel comes first in the content, above the message line.
    m_content->addChildAt(panel, 0);
    // The order becomes panel, text, message; the available and unavailable states have only panel
    // and message.
    if (state != REWARD_AVAILABLE && state != REWARD_UNAVAILABLE) m_content->addChildAt(m_panelText, 1);
    // The frame fits its background rectangle to the new content.
    if (auto frame = skin()) frame->invalidateDisplayList();
}

void IncentivesView::onActivated() {
    std::optional<std::string> installDate = m_installDateOf(data());
    // A missing or empty date means no waiting time: the status is asked for straight away.
    if (installDate && !installDate->empty()) {
        if (auto installed = parseMs(*installDate)) {
            const platform::TimeMs elapsed = platform::Clock::current().wallTimeMs() - *installed;
            // The wait is 900000 ms, or 15 minutes; an install exactly that long ago no longer
            // waits.
            if (elapsed < ANDROID_DELAY) {
                const platform::TimeMs left = ANDROID_DELAY - elapsed;
                // Rounds up, so the player is never told to come back too early: 60001 ms left
                // gives 2 minutes, and 59999 ms gives 1. As left is above zero here, the result is
                // at least 1.
                const long long minutes = (left + MINUTE_MS - 1) / MINUTE_MS;
                shared().delayInfo = "Please come back after " + std::to_string(minutes) +
                                     (minutes < 2 ? " minute" : " minutes") + "\nto receive your reward!";
                setViewState(REWARD_DELAYED);
                // No status request is sent while the wait lasts; the next activation works out
                // the time again.
                return;
            }
        } else {
            platform::Log::warning(TAG, "the install date is not a number; the reward is asked for at once");
        }
    }
    setViewState(LOADING);
    // A view can be activated more than once, and a second listener would handle each answer
    // twice. Both listeners are in place before the request goes out, so even an immediate answer
    // is not missed.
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
    // The reward is dereferenced further down, so an answer without one is turned away here
    // together with the errors.
    if (event.errCode != FGOperationResultEvent::ERR_NOERR || !event.reward) {
        setErrorMessage("Please try again later.");
        setViewState(REWARD_UNAVAILABLE);
        return;
    }
    // An amount of 500 becomes "500 Gold Coins". Without a usable amount the text from an earlier
    // answer stays.
    if (auto amount = amountOf(*event.reward)) shared().rewardInfo = *amount + " Gold Coins";
    if (event.status == FGIncentivesStatusEvent::STATUS_AVAILABLE) {
        setViewState(REWARD_AVAILABLE);
    } else if (event.status == FGIncentivesStatusEvent::STATUS_TAKEN) {
        setErrorMessage("Already received reward!");
        setViewState(REWARD_UNAVAILABLE);
    }
}

// Checks the user name before the password, so one prompt shows at a time, and sends nothing until
// both are filled in.
void IncentivesView::handleGetItem() {
    if (m_userNameField->text().empty()) {
        setErrorMessage("Enter Username.");
        return;
    }
    if (m_passwordField->text().empty()) {
        setErrorMessage("Enter Password.");
        return;
    }
    // Recorded when the claim is sent, whether or not it succeeds later.
    shared().userName = m_userNameField->text();
    FGIncentives::getIncentivesReward(m_userNameField->text(), m_passwordField->text());
    setErrorMessage("Getting Reward...");
    // Keeps further clicks from sending a second claim while the first is pending;
    // handleIncentivesResult enables the button again.
    m_getItemButton->setEnabled(false);
}

// Ends the claim begun in handleGetItem. The button comes back on either outcome; after a failure
// the state stays as it is and the event's message takes over the message line, so the player can
// try again.
void IncentivesView::handleIncentivesResult(const FGIncentivesResultEvent& event) {
    m_getItemButton->setEnabled(true);
    if (event.result == FGIncentivesResultEvent::RESULT_SUCCESS)
        setViewState(REWARD_RECEIVED);
    else
        setErrorMessage(event.errMessage);
}

void IncentivesView::handleClose() {
    // Without a navigator there is no view stack to leave, and the click does nothing.
    if (auto nav = navigator()) nav->popView();
}

// Opens the configured address with "/m" appended. With an empty setting the path alone would be
// no address, so only a log line is written.
void IncentivesView::handleClickFG() {
    const std::string site = NetworkSettings::get(WEB_URL_SETTING);
    if (site.empty()) {
        platform::Log::info(TAG, "no address of the maker's web page is set");
        return;
    }
    (void)platform::UrlOpener::open(site + WEB_PATH);
}

} // namespace kivora::mobile
