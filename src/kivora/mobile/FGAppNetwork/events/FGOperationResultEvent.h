#pragma once
// The result of one call of the ads and rewards service: an error code and text, and the caller's tag.

#include "platform/events/Event.h"

#include <nlohmann/json.hpp>

#include <string>

namespace kivora::mobile {

class FGOperationResultEvent : public platform::Event {
public:
    static constexpr int ERR_NOERR = 0;
    static constexpr int ERR_INVALID_REQUEST = 1;
    static constexpr int ERR_NETWORK = 2;
    static constexpr int ERR_INTERNAL = 3;

    FGOperationResultEvent(std::string type, int errCode, std::string errMessage, nlohmann::json data)
        : platform::Event(std::move(type), false), errCode(errCode), errMessage(std::move(errMessage)),
          data(data.is_null() ? nlohmann::json::object() : std::move(data)) {}

    // Maps a remote-call result code: the four request codes are the caller's fault, the rest the
    // network's (the client's own failures included).
    static int getErrorCode(int rpcCode) {
        switch (rpcCode) {
        case -1:
            return ERR_NOERR;
        case -32700:
        case -32600:
        case -32601:
        case -32602:
            return ERR_INVALID_REQUEST;
        default:
            return ERR_NETWORK;
        }
    }

    int errCode;
    std::string errMessage;
    // The caller's tag; an empty object when the call had none.
    nlohmann::json data;
};

} // namespace kivora::mobile
