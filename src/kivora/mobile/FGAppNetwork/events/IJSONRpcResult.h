#pragma once
// The outcome of one remote call: the reply's data, the caller's tag, a code and a message.

#include <nlohmann/json.hpp>

#include <string>

namespace kivora::mobile {

class IJSONRpcResult {
public:
    virtual ~IJSONRpcResult() = default;

    virtual const nlohmann::json& data() const = 0;
    // The caller's tag; an empty object when the call had none.
    virtual const nlohmann::json& userData() const = 0;
    virtual int code() const = 0;
    virtual const std::string& message() const = 0;
    // True for every failure (a server error or one the client detected).
    virtual bool isError() const = 0;
};

} // namespace kivora::mobile
