/*
 * Keeps the service in the network context rather than in a static of its own, so references to it
 * must not outlive that context.
 */
#include "kivora/mobile/FGAppNetwork/AppsInstance.h"

#include "kivora/mobile/FGAppNetwork/AppsImpl.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "kivora/mobile/FGAppNetwork/JSONRpcProxyImpl.h"

namespace kivora::mobile {

AppsImpl& AppsInstance::get() {
    auto& context = FGNetworkContext::current();
    if (!context.apps) context.apps = std::make_unique<AppsImpl>(context.proxy());
    return *context.apps;
}

} // namespace kivora::mobile
