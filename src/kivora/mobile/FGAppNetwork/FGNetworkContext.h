#pragma once
// All state of the network library for one process, behind its static facades (reset() for tests),
// and the services the application hands it once at start-up (tests hand over their fakes).

#include "platform/events/EventDispatcher.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class AnalyticsService;
class HttpClient;
class RuntimeFacts;
} // namespace platform

namespace kivora::mobile {

class AppsImpl;
class JSONRpcProxyImpl;
class Stats;
struct DeviceInfoState;
struct FlurryStatsState;

class FGNetworkContext {
public:
    // Process-wide on purpose: the library's facades (FGEvents, FGStats, FGApps...) are static.
    static FGNetworkContext& current();
    // Drops the whole library state (calls in flight are cancelled) and starts from nothing.
    static void reset();

    FGNetworkContext();
    ~FGNetworkContext();
    FGNetworkContext(const FGNetworkContext&) = delete;
    FGNetworkContext& operator=(const FGNetworkContext&) = delete;

    // The remote-call client, made on first use.
    JSONRpcProxyImpl& proxy();

    // Set once the library has started.
    int appId = 0;
    std::optional<std::string> appSecret;
    std::unique_ptr<Stats> stats;
    // The ads and rewards service, made on first use (AppsInstance).
    std::unique_ptr<AppsImpl> apps;

    std::unique_ptr<DeviceInfoState> device;
    std::unique_ptr<FlurryStatsState> flurry;

    // Where pointer and key presses count as activity; the statistics listen to it once both exist.
    void setStage(const std::shared_ptr<platform::EventDispatcher>& stage);
    std::shared_ptr<platform::EventDispatcher> stage() const { return m_stage.lock(); }

    // The application whose "activate" and "deactivate" notices the statistics follow (held weakly).
    void setApplication(const std::shared_ptr<platform::EventDispatcher>& application);
    std::shared_ptr<platform::EventDispatcher> application() const { return m_application.lock(); }

    // Every request of the library goes through this client; without one, calls fail on a later turn.
    void setHttpClient(std::shared_ptr<platform::HttpClient> client);
    const std::shared_ptr<platform::HttpClient>& httpClient() const { return m_http; }

    // The device facts the library reports (screen, dpi, language, system, version); the fallbacks
    // until the application hands over its own.
    void setRuntimeFacts(std::shared_ptr<const platform::RuntimeFacts> facts);
    const platform::RuntimeFacts& runtimeFacts() const { return *m_facts; }

    // The analytics service the bridge starts; without one, analytics are not supported.
    void setAnalytics(std::shared_ptr<platform::AnalyticsService> service) {
        m_analytics = std::move(service);
    }
    const std::shared_ptr<platform::AnalyticsService>& analytics() const { return m_analytics; }

private:
    // Declared before the client so that it outlives the calls the client cancels.
    std::shared_ptr<platform::HttpClient> m_http;
    std::shared_ptr<platform::AnalyticsService> m_analytics;
    std::shared_ptr<const platform::RuntimeFacts> m_facts;
    std::unique_ptr<JSONRpcProxyImpl> m_proxy;
    std::weak_ptr<platform::EventDispatcher> m_stage;
    std::weak_ptr<platform::EventDispatcher> m_application;
};

} // namespace kivora::mobile
