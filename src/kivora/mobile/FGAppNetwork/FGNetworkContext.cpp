/*
 * Owns the library's one process-wide state object and passes the application's services on to the
 * parts that use them. current() makes the object on first use, and reset() replaces it, which
 * leaves earlier references to it dangling. The HTTP client may be set before or after the proxy
 * exists, as both paths hand it over.
 */
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"

#include "kivora/mobile/FGAppNetwork/AppsImpl.h"
#include "kivora/mobile/FGAppNetwork/DeviceInfo.h"
#include "kivora/mobile/FGAppNetwork/FlurryStats.h"
#include "kivora/mobile/FGAppNetwork/JSONRpcProxyImpl.h"
#include "kivora/mobile/FGAppNetwork/Stats.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/system/AnalyticsService.h"

namespace kivora::mobile {

namespace {
std::unique_ptr<FGNetworkContext>& instance() {
    static std::unique_ptr<FGNetworkContext> context;
    return context;
}
} // namespace

FGNetworkContext& FGNetworkContext::current() {
    auto& context = instance();
    if (!context) context = std::make_unique<FGNetworkContext>();
    return *context;
}

void FGNetworkContext::reset() {
    // The old state goes first, so that nothing of it sees the new one.
    instance().reset();
    instance() = std::make_unique<FGNetworkContext>();
}

FGNetworkContext::FGNetworkContext()
    : device(std::make_unique<DeviceInfoState>()), flurry(std::make_unique<FlurryStatsState>()),
      m_facts(std::make_shared<platform::RuntimeFacts>()) {}

FGNetworkContext::~FGNetworkContext() {
    // The statistics and the ads service listen to the client, so they go before it.
    apps.reset();
    stats.reset();
    // Members are destroyed in reverse order of declaration, so without these explicit resets
    // m_proxy would go before stats and apps.
    m_proxy.reset();
}

JSONRpcProxyImpl& FGNetworkContext::proxy() {
    if (!m_proxy) {
        m_proxy = std::make_unique<JSONRpcProxyImpl>();
        m_proxy->setHttpClient(m_http);
    }
    return *m_proxy;
}

void FGNetworkContext::setHttpClient(std::shared_ptr<platform::HttpClient> client) {
    m_http = std::move(client);
    // A proxy not yet made picks up m_http in proxy() instead.
    if (m_proxy) m_proxy->setHttpClient(m_http);
}

void FGNetworkContext::setStage(const std::shared_ptr<platform::EventDispatcher>& stage) {
    m_stage = stage;
    // With no statistics yet, the stage is only remembered, weakly, for stage() to return.
    if (stats && stage) stats->listenToStage(*stage);
}

void FGNetworkContext::setRuntimeFacts(std::shared_ptr<const platform::RuntimeFacts> facts) {
    // Null is replaced by default facts, because runtimeFacts() dereferences the pointer
    // unchecked.
    m_facts = facts ? std::move(facts) : std::make_shared<platform::RuntimeFacts>();
}

void FGNetworkContext::setApplication(const std::shared_ptr<platform::EventDispatcher>& application) {
    m_application = application;
}

} // namespace kivora::mobile
