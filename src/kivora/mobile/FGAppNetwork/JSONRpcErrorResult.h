#pragma once
// A failed remote call: the server's error or one that the client itself detected.

#include "kivora/mobile/FGAppNetwork/JSONRpcResult.h"

namespace kivora::mobile {

class JSONRpcErrorResult : public JSONRpcResult {
public:
    static constexpr int JERR_PARSE_ERROR = -32700;
    static constexpr int JERR_INVALID_REQUEST = -32600;
    static constexpr int JERR_METHOD_NOT_FOUND = -32601;
    static constexpr int JERR_INVALID_PARAMS = -32602;
    // Also the code of every failure that the client detects.
    static constexpr int JERR_INTERNAL = -32603;

    JSONRpcErrorResult(int code, std::string message, nlohmann::json data, nlohmann::json userData)
        : JSONRpcResult(code, std::move(message), std::move(data), std::move(userData)) {}

    bool isError() const override { return true; }
};

} // namespace kivora::mobile
