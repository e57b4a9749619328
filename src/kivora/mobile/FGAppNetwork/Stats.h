#pragma once
// The usage statistics: sessions, records, "Stats.init"/"Stats.log" and the file that survives restarts.

#include "kivora/mobile/FGAppNetwork/LogMark.h"
#include "kivora/mobile/FGAppNetwork/OfflineMark.h"
#include "kivora/mobile/FGAppNetwork/SessionStats.h"

#include "platform/events/Connection.h"
#include "platform/events/EventDispatcher.h"
#include "platform/timing/Timer.h"

#include <memory>
#include <optional>

namespace kivora::mobile {

class IJSONRpcProxy;
class JSONRpcEvent;

class Stats {
public:
    static constexpr int STATE_NONE = 0;
    static constexpr int STATE_INIT = 1;
    static constexpr int STATE_SEND = 2;
    static constexpr const char* RESUME_TYPE_COLD_START = "start";
    static constexpr const char* RESUME_TYPE_RESUME = "resume";
    static constexpr const char* FG_STATS_FILE = "fgappstats.fgs";
    static constexpr platform::TimeMs PERSIST_IVL = 60000;
    static constexpr int TIME_EVENT_IVL = 60;
    // Pointer and key presses on the stage count as activity.
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* KEY_DOWN = "keyDown";

    // Starts at once: reads the file, begins a session and sends "Stats.init" of type "start".
    explicit Stats(IJSONRpcProxy& proxy);
    ~Stats();
    Stats(const Stats&) = delete;
    Stats& operator=(const Stats&) = delete;

    // The one way in for activity: a record, or none for a ping.
    void addEvent(const std::optional<nlohmann::json>& record);

    // The application's lifecycle notices.
    void onActivate();
    void onDeactivate();
    void listenToStage(platform::EventDispatcher& stage);

    int state() const { return m_state; }
    const SessionStats& currentSession() const { return *m_currentSession; }
    const OfflineMark& offlineStats() const { return m_offlineStats; }
    bool shouldInit() const { return m_shouldInit; }

    // The statistics file's text (plain JSON; the name is the system's own).
    std::string toEncryptedString() const;
    void fromString(const std::string& text);

private:
    void handleRPCEvent(JSONRpcEvent& event);
    void newSession();
    void doInitCall(const char* type);
    void doTransmitLogs();
    void persist();
    void unpersist();
    void listenToApplication();

    IJSONRpcProxy& m_proxy;
    int m_state = STATE_NONE;
    std::unique_ptr<SessionStats> m_currentSession;
    std::unique_ptr<SessionStats> m_oldSession;
    int m_lastLogTime = 0;
    bool m_shouldInit = false;
    OfflineMark m_offlineStats;
    LogMark m_mark;

    platform::Timer m_persistTimer;
    platform::ConnectionBag m_connections;
    platform::ConnectionBag m_stageConnections;
};

} // namespace kivora::mobile
