#pragma once
// Starts the network library for one fuzz input over the sandbox, and runs its loop steps.

#include "FuzzSupport.h"

#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "kivora/mobile/FGAppNetwork/initFGNetwork.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/system/AnalyticsService.h"

namespace fuzz {

inline const char* const SECRET = "Fuzz0Secret0Fuzz0Secret0Fuzz00";
inline const char* const SERVER = "http://127.0.0.1:9/MobileNetwork/JsonRpcServlet";

// A new process of the library whose server answers every call with reply.
inline void startNetwork(const std::string& reply) {
    kivora::mobile::FGNetworkContext::reset();
    kivora::mobile::FGNetworkContext::current().setHttpClient(std::make_shared<EchoHttpClient>(reply));
    kivora::mobile::initFGNetwork(488, std::string(SECRET), std::nullopt, std::string(SERVER));
}

// The loop's HTTP and deferred steps, a few turns.
inline void turns(int n) {
    for (int i = 0; i < n; ++i) {
        kivora::mobile::FGNetworkContext::current().httpClient()->pump();
        platform::Clock::current().runDeferred();
    }
}

inline void stopNetwork() {
    kivora::mobile::FGNetworkContext::reset();
}

} // namespace fuzz
