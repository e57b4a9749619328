/*
 * Gathers records and activity into a current session and delivers them by remote calls, one at a
 * time. An init asks for a session id and hands over the previous session and the offline
 * counters; logs carry the current session's records. m_state says whether a call is out and
 * m_mark what it carried, so handleRPCEvent can drop what was delivered and keep the rest. Work
 * that comes up meanwhile waits for the reply. A timer and each new session save the undelivered
 * state to a file, which the constructor reads back.
 */
#include "kivora/mobile/FGAppNetwork/Stats.h"

#include "kivora/mobile/FGAppNetwork/BaseRemoteService.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "kivora/mobile/FGAppNetwork/FlurryStats.h"
#include "kivora/mobile/FGAppNetwork/IJSONRpcProxy.h"
#include "kivora/mobile/FGAppNetwork/StatsEventFactory.h"
#include "kivora/mobile/FGAppNetwork/events/JSONRpcEvent.h"
#include "kivora/mobile/FGAppNetwork/util/Latin1.h"
#include "platform/files/Files.h"
#include "platform/files/PrivateFile.h"
#include "platform/log/Log.h"
#include "platform/runtime/Application.h"
#include "platform/store/JsonNumber.h"

#include <algorithm>
#include <limits>

namespace kivora::mobile {

namespace {
constexpr const char* TAG = "Stats";
using json = nlohmann::json;

// A whole number that fits 32 bits, else 0 (the file is outside input).
std::int32_t readInt(const json& object, const char* key) {
    return std::max<std::int32_t>(0, platform::JsonNumber::member<std::int32_t>(object, key, 0));
}

// A session id is text; a number is taken as its decimal text; anything else (or 0, "") is none.
std::optional<std::string> readSid(const json& value) {
    if (value.is_string() && !value.get_ref<const std::string&>().empty()) return value.get<std::string>();
    if (value.is_number_integer() && value.get<long long>() != 0)
        return std::to_string(value.get<long long>());
    if (value.is_number_float() && value.get<double>() != 0.0) return json(value.get<double>()).dump();
    return std::nullopt;
}

std::vector<json> readEvents(const json& session) {
    std::vector<json> events;
    auto it = session.find("events");
    if (it == session.end() || !it->is_array()) return events;
    std::size_t dropped = 0;
    for (const auto& record : *it) {
        // Counts accepted records only, so unknown ones take up no room: with 3 unknown records
        // followed by 120 good ones, the first 100 good ones are kept.
        if (events.size() >= SessionStats::MAX_LOG_LEN) {
            platform::Log::warning(TAG, "more restored records than a session holds; the rest are dropped");
            break;
        }
        auto restored = StatsEventFactory::restoreRecord(record);
        if (restored)
            events.push_back(std::move(*restored));
        else
            ++dropped;
    }
    // Only records of the form this program writes go to the server.
    if (dropped > 0)
        platform::Log::warning(TAG,
                               std::to_string(dropped) + " restored records of an unknown form were dropped");
    return events;
}

json sessionEntry(const SessionStats& session) {
    return {{"time", session.time}, {"sid", *session.sid}, {"events", session.events}};
}
} // namespace

Stats::Stats(IJSONRpcProxy& proxy) : m_proxy(proxy), m_persistTimer(PERSIST_IVL) {
    m_connections += m_proxy.on<JSONRpcEvent>(JSONRpcEvent::JSONRPC_RESULT,
                                              [this](JSONRpcEvent& e) { handleRPCEvent(e); });
    // Must come before newSession, which calls persist and would overwrite the saved file before
    // it was read. What is restored goes out with the init call below.
    unpersist();
    newSession();
    listenToApplication();
    if (auto stage = FGNetworkContext::current().stage()) listenToStage(*stage);
    m_lastLogTime = 0;
    doInitCall(RESUME_TYPE_COLD_START);
    m_connections +=
        m_persistTimer.addEventListener(platform::TimerEvent::TIMER, [this](platform::Event&) { persist(); });
    m_persistTimer.start();
}

Stats::~Stats() = default;

void Stats::listenToApplication() {
    auto application = FGNetworkContext::current().application();
    if (!application) return;
    m_connections += application->addEventListener(platform::Application::ACTIVATE,
                                                   [this](platform::Event&) { onActivate(); });
    m_connections += application->addEventListener(platform::Application::DEACTIVATE,
                                                   [this](platform::Event&) { onDeactivate(); });
}

void Stats::listenToStage(platform::EventDispatcher& stage) {
    m_stageConnections.clear();
    platform::ListenerOptions capture;
    capture.useCapture = true;
    // Presses on the stage's children reach the capture listener; presses on the stage itself
    // reach only the target phase.
    m_stageConnections += stage.addEventListener(
        MOUSE_DOWN, [this](platform::Event&) { addEvent(std::nullopt); }, capture);
    // The phase test keeps a press on a child, already counted by the capture listener, from
    // counting again as it bubbles up.
    m_stageConnections += stage.addEventListener(MOUSE_DOWN, [this](platform::Event& e) {
        if (e.eventPhase() == platform::EventPhase::AtTarget || e.eventPhase() == platform::EventPhase::None)
            addEvent(std::nullopt);
    });
    m_stageConnections +=
        stage.addEventListener(KEY_DOWN, [this](platform::Event&) { addEvent(std::nullopt); });
}

// Leaves the session alone: whether it expired during the absence is settled by the next record or
// press, in addEvent.
void Stats::onActivate() {
    platform::Log::debug(TAG, "activate stats");
    FlurryStats::resumeApp();
}

void Stats::onDeactivate() {
    platform::Log::debug(TAG, "deactivate stats");
    FlurryStats::backgroundApp();
    addEvent(std::nullopt);
}

// A null record only marks activity. When the session has expired, a new one takes its place and
// receives the record. The new session needs an init: sent at once when idle, which also holds
// back the transmit below, or owed through m_shouldInit while a call is out.
void Stats::addEvent(const std::optional<json>& record) {
    if (!m_currentSession->addEvent(record)) {
        newSession();
        if (m_state == STATE_NONE)
            doInitCall(RESUME_TYPE_RESUME);
        else
            m_shouldInit = true;
        m_currentSession->addEvent(record);
    }
    if (m_state == STATE_NONE) doTransmitLogs();
}

// Ends the current session, if there is one, and starts another. A session with an id becomes
// m_oldSession, whose records the next init carries; one without an id leaves only its length in
// the offline counters, and its records are discarded.
void Stats::newSession() {
    if (m_currentSession) {
        if (!m_currentSession->isOffline())
            m_oldSession = std::move(m_currentSession);
        else
            m_offlineStats.commitSession(m_currentSession->time);
    }
    m_currentSession = std::make_unique<SessionStats>(platform::Clock::current().realNow());
    m_lastLogTime = 0;
    persist();
}

void Stats::doInitCall(const char* type) {
    json params = {{"appId", BaseRemoteService::appId()},
                   {"device_info", BaseRemoteService::deviceInfo()},
                   {"type", type}};
    m_mark.clear();
    if (m_oldSession) {
        // The closing time event goes into a copy, so m_oldSession stays as it was and a repeated
        // init does not send that event twice.
        json oldEvents = m_oldSession->events;
        oldEvents.push_back(StatsEventFactory::createTimeEvent(m_oldSession->time));
        params["old_events"] = std::move(oldEvents);
        params["old_sid"] = *m_oldSession->sid;
        m_mark.sid = m_oldSession->sid;
    }
    // The counters move into the mark while the call is out, so sessions that end meanwhile are
    // counted apart. With 2 counted before the call and 1 during it, success leaves 1 and failure
    // merges back to 3.
    OfflineMark offline = m_offlineStats;
    m_offlineStats.clear();
    if (!offline.isEmpty()) {
        params["offline"] = StatsEventFactory::createOfflineEvent(offline);
        m_mark.offline = offline;
    }
    m_mark.session = m_currentSession->serial();
    m_state = STATE_INIT;
    m_mark.transaction = m_proxy.call("Stats.init", BaseRemoteService::signedParams(std::move(params)));
}

void Stats::doTransmitLogs() {
    SessionStats& session = *m_currentSession;
    bool timeDue = session.time - m_lastLogTime > TIME_EVENT_IVL;
    if (session.events.size() < SessionStats::TRANSMIT_LEN && !timeDue) return;

    m_mark.clear();
    m_mark.sid = session.sid;
    // Taken before the time event is appended, so it counts stored records only. If 3 are sent and
    // 2 more arrive before the reply, removeFront(3) leaves those 2.
    m_mark.posIdx = session.events.size();
    m_mark.session = session.serial();

    json events = session.events;
    if (timeDue) events.push_back(StatsEventFactory::createTimeEvent(session.time));
    json params = {{"appId", BaseRemoteService::appId()},
                   {"sid", session.sid ? json(*session.sid) : json()},
                   {"events", std::move(events)}};
    m_state = STATE_SEND;
    // Moves on sending, not on success, so after a failed log the time event waits for another
    // interval while the records stay due.
    m_lastLogTime = session.time;
    m_mark.transaction = m_proxy.call("Stats.log", BaseRemoteService::signedParams(std::move(params)));
}

// The proxy reports results to every listener, so replies to other callers' requests come here
// too. They skip the first block, but when no statistics call is out they still prompt the sending
// at the end.
void Stats::handleRPCEvent(JSONRpcEvent& event) {
    if (m_state != STATE_NONE && m_mark.transaction && event.id == *m_mark.transaction) {
        const IJSONRpcResult& result = *event.result;
        bool success = !result.isError();
        if (success && m_state == STATE_INIT) {
            // Example: an init goes out for session 5, which expires before the reply; session 6
            // starts and sets m_shouldInit. The id in the reply is not given to session 6, and the
            // flag stays set, so another init follows at the end.
            bool forCurrent = m_mark.session == m_currentSession->serial();
            // The owed init is for the session that followed; it still has to go out.
            if (forCurrent) m_shouldInit = false;
            std::optional<std::string> sid;
            if (result.data().is_object() && result.data().contains("sid"))
                sid = readSid(result.data()["sid"]);
            if (sid) {
                if (forCurrent)
                    m_currentSession->sid = sid;
                else
                    platform::Log::info(TAG, "session id for a session that has already ended is dropped");
                if (m_oldSession && m_mark.sid && m_oldSession->sid == m_mark.sid) m_oldSession.reset();
                // Has to precede persist: toEncryptedString adds the mark's offline counters, so
                // delivered ones would be saved and reported again after a restart.
                m_mark.clear();
                persist();
            }
        } else if (success && m_state == STATE_SEND) {
            // Only the session that sent the log loses the records it carried.
            if (m_mark.session == m_currentSession->serial() && m_currentSession->sid == m_mark.sid)
                m_currentSession->removeFront(m_mark.posIdx);
            else if (m_oldSession && m_mark.session == m_oldSession->serial() &&
                     m_oldSession->sid == m_mark.sid)
                m_oldSession->removeFront(m_mark.posIdx);
            m_mark.clear();
        }
        // Counters are still in the mark here when an init failed or its answer had no usable id;
        // they go back to be sent again.
        if (!m_mark.isEmpty() && m_mark.offline) m_offlineStats.mergeMark(*m_mark.offline);
        m_mark.clear();
        m_state = STATE_NONE;
        // A failure is not answered with another request; a later trigger sends what is due.
        if (!success) return;
    }
    if (m_state == STATE_NONE) {
        if (m_shouldInit)
            doInitCall(RESUME_TYPE_RESUME);
        else
            doTransmitLogs();
    }
}

// Builds the JSON text of the statistics file. Counters carried by an init in flight are added to
// a copy, so a program that ends before the reply does not lose them.
std::string Stats::toEncryptedString() const {
    json root = json::object();
    OfflineMark offline = m_offlineStats;
    if (m_mark.offline) offline.mergeMark(*m_mark.offline);
    if (!offline.isEmpty())
        root["offline"] = {{"offs", offline.offlineSessions},
                           {"offsL", offline.offlineSessionsLen},
                           {"offsM", offline.offlineSessionsMax},
                           {"offsm", offline.offlineSessionsMin}};
    if (m_oldSession) root["old"] = sessionEntry(*m_oldSession);
    if (m_currentSession) {
        // A session with an id is saved as "old" because the next start treats it as finished; one
        // without an id keeps only its length.
        if (!m_currentSession->isOffline())
            root["old"] = sessionEntry(*m_currentSession);
        else
            root["curr"] = {{"time", m_currentSession->time}};
    }
    // Escaping everything beyond ASCII keeps the text ISO-8859-1 whatever the records hold.
    return root.dump(-1, ' ', true, json::error_handler_t::replace);
}

void Stats::fromString(const std::string& text) {
    auto read = platform::PrivateFile::parseJson(Latin1::toUtf8(text));
    if (!read.ok() || !read.value.is_object()) {
        platform::Log::warning(TAG, std::string(FG_STATS_FILE) + " " +
                                        (read.ok() ? "is not a JSON object" : read.problem) +
                                        "; its content is ignored");
        return;
    }
    const json& root = read.value;
    m_offlineStats.clear();
    if (auto it = root.find("offline"); it != root.end() && it->is_object()) {
        m_offlineStats.offlineSessions = readInt(*it, "offs");
        m_offlineStats.offlineSessionsLen = readInt(*it, "offsL");
        m_offlineStats.offlineSessionsMax = readInt(*it, "offsM");
        m_offlineStats.offlineSessionsMin = readInt(*it, "offsm");
    }
    if (auto it = root.find("old"); it != root.end() && it->is_object()) {
        auto sid = it->contains("sid") ? readSid((*it)["sid"]) : std::nullopt;
        if (sid)
            m_oldSession = std::make_unique<SessionStats>(readInt(*it, "time"), sid, readEvents(*it));
        else
            m_oldSession.reset();
    }
    // Follows the "offline" block, whose assignments would wipe out this count. With 2 sessions of
    // 40 and 60 seconds saved and a "curr" of 90 without an id, the counters become 3 sessions,
    // 190 in total, shortest 40, longest 90.
    if (auto it = root.find("curr"); it != root.end() && it->is_object()) {
        auto sid = it->contains("sid") ? readSid((*it)["sid"]) : std::nullopt;
        if (sid)
            m_oldSession = std::make_unique<SessionStats>(readInt(*it, "time"), sid, readEvents(*it));
        else
            m_offlineStats.commitSession(readInt(*it, "time"));
    }
}

void Stats::persist() {
    if (!platform::Files::writePrivate(FG_STATS_FILE, toEncryptedString()))
        platform::Log::debug(TAG, std::string("could not write ") + FG_STATS_FILE);
}

void Stats::unpersist() {
    // A missing file is normal on a first start, so it passes without a warning.
    const auto file = platform::PrivateFile::readPrivate(FG_STATS_FILE, platform::PrivateFile::RECORDS_CAP);
    if (file.ok())
        fromString(file.bytes);
    else if (file.status != platform::FileRead::Status::Missing)
        platform::Log::warning(TAG,
                               std::string(FG_STATS_FILE) + " " + file.problem + "; its content is ignored");
}

} // namespace kivora::mobile
