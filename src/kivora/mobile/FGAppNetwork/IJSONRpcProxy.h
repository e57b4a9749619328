#pragma once
// The remote-call client: JSON-RPC 2.0 calls over HTTP POST; results go to every listener.

#include "platform/events/EventDispatcher.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace kivora::mobile {

class IJSONRpcProxy : public platform::EventDispatcher {
public:
    virtual void setServerURL(const std::string& url) = 0;
    // Sends the call and returns its request id ("1", "2", ...), or none for a notification. The
    // result arrives later as a JSONRpcEvent; params are left out of the request when null.
    virtual std::optional<std::string> call(const std::string& method, const nlohmann::json& params = nullptr,
                                            bool notification = false,
                                            const nlohmann::json& userData = nullptr) = 0;
};

} // namespace kivora::mobile
