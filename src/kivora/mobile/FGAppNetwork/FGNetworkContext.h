#pragma once
// All state of the network library for one process, behind its static facades (reset() for tests).

#include "platform/events/EventDispatcher.h"

#include <memory>
#include <optional>
#include <string>

namespace kivora::mobile {

class AppsImpl;
class JSONRpcProxyImpl;
class Stats;
struct DeviceInfoState;
struct FlurryStatsState;

class FGNetworkContext {
public:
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

private:
    std::unique_ptr<JSONRpcProxyImpl> m_proxy;
    std::weak_ptr<platform::EventDispatcher> m_stage;
};

} // namespace kivora::mobile
