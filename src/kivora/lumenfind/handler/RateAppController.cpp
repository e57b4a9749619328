/*
 * Keeps the rating prompt's state in the rate store and drives it from bean start to the player's
 * answer. postConstruct compares the stored version, answer and time with the current ones and,
 * when a prompt is due, empties the store and raises m_ratePopupRequired. While that flag is up,
 * each game view added raises the play count, and showRateAppPopup opens the popup once the count
 * is high enough, then lowers the flag. The answer handlers only write a status, which the next
 * launch reads.
 */
#include "kivora/lumenfind/handler/RateAppController.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/utils/RateStore.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/timing/Clock.h"

#include <climits>

namespace kivora::lumenfind {

void RateAppController::inject(platform::BeanContext& context) {
    Bean::inject(context);
    gameData = context.get<IGameData>();
    rateStore = context.getById<RateStore>(RateStore::BEAN_ID);
    // The callback holds a bare this, so the connection is kept in m_viewAdded and dropped in
    // preDestroy.
    m_viewAdded = context.onViewAdded([this](const std::shared_ptr<void>&, const std::string& viewClass) {
        if (viewClass == nameOf(GAME_VIEW_CLASS) && !isTornDown()) onGameViewAdded();
    });
}

void RateAppController::postConstruct() {
    addHandler(
        ActionEvent::RATE_APP_NEVER, [this](platform::Event&) { onNeverRate(); }, HANDLER_PRIORITY);
    addHandler(
        ActionEvent::RATE_IT_NOW, [this](platform::Event&) { onRateNow(); }, HANDLER_PRIORITY);
    addHandler(
        ActionEvent::REMIND_ME_LATER, [this](platform::Event&) { onRemindMe(); }, HANDLER_PRIORITY);
    // The answer handlers are already registered by now, so each of them checks the store for
    // itself.
    if (!rateStore) {
        platform::Log::warning("rating", "no rating store; the rating prompt stays off");
        return;
    }
    const std::int64_t lastShown = rateStore->getInt64(ID_LAST_SHOWN, 0);
    const auto stored = rateStore->getString(ID_VERSION);
    const int status = rateStore->getInt(ID_RATE_STATUS, RATE_REMIND_ME);
    const std::int64_t now = platform::Clock::current().wallTimeMs();

    bool due = false;
    // A new version asks again after RATE_NEVER but not after RATE_DONE. Within one version only
    // RATE_REMIND_ME asks again, and the interval must be exceeded: at exactly 172800000 ms
    // nothing is due yet.
    if ((!stored || *stored != versionText()) && status != RATE_DONE)
        due = true;
    else if (status == RATE_REMIND_ME && (lastShown <= 0 || now - lastShown > MIN_INTERVAL))
        due = true;
    if (due) {
        m_ratePopupRequired = true;
        // This also removes the stored version, so a run that ends before the popup is shown finds
        // the prompt due again at the next launch.
        rateStore->clear();
    }
}

void RateAppController::preDestroy() {
    m_viewAdded.reset();
}

void RateAppController::onGameViewAdded() {
    if (!m_ratePopupRequired || !rateStore) return;
    // A count stored at the top of the range stays there rather than overflowing. The count only
    // matters within this run (a launch that finds the prompt due clears it), so it stays off the
    // storage on the way into the level and goes with the store's next flush.
    const int played = rateStore->getInt(ID_TIMES_PLAYED, 0);
    rateStore->setInt(ID_TIMES_PLAYED, played == INT_MAX ? played : played + 1, RateStore::Flush::Later);
}

bool RateAppController::showRateAppPopup() {
    if (!m_ratePopupRequired || !rateStore || rateStore->getInt(ID_TIMES_PLAYED, 0) < SHOW_AFTER_PLAYS)
        return false;
    // Version and time are written at the moment of showing, so closing the popup without an
    // answer still starts the interval.
    rateStore->setString(ID_VERSION, versionText());
    rateStore->setNumber(ID_LAST_SHOWN, static_cast<double>(platform::Clock::current().wallTimeMs()));
    rateStore->setInt(ID_TIMES_PLAYED, 0);
    m_ratePopupRequired = false;
    PopupRegistry::open(RATE_POPUP, nullptr, true);
    return true;
}

void RateAppController::onNeverRate() {
    if (rateStore) rateStore->setInt(ID_RATE_STATUS, RATE_NEVER);
}

void RateAppController::onRateNow() {
    if (rateStore) rateStore->setInt(ID_RATE_STATUS, RATE_DONE);
}

void RateAppController::onRemindMe() {
    if (rateStore) rateStore->setInt(ID_RATE_STATUS, RATE_REMIND_ME);
}

std::string RateAppController::versionText() const {
    std::string text;
    if (!gameData) return text;
    // Parts 1, 4 and 2 give "1.4.2"; without game data the text stays empty.
    for (unsigned part : gameData->version()) {
        if (!text.empty()) text += ".";
        text += std::to_string(part);
    }
    return text;
}

} // namespace kivora::lumenfind
