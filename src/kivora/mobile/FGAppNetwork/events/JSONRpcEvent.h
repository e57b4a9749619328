#pragma once
// The result of one remote call, sent to every listener of the client.

#include "kivora/mobile/FGAppNetwork/events/IJSONRpcResult.h"
#include "platform/events/Event.h"

#include <memory>
#include <string>

namespace kivora::mobile {

class JSONRpcEvent : public platform::Event {
public:
    static constexpr const char* JSONRPC_RESULT = "jsonrpc_result";

    JSONRpcEvent(std::string id, std::shared_ptr<const IJSONRpcResult> result)
        : platform::Event(JSONRPC_RESULT, false), id(std::move(id)), result(std::move(result)) {}

    // The request id that the result answers.
    std::string id;
    std::shared_ptr<const IJSONRpcResult> result;
};

} // namespace kivora::mobile
