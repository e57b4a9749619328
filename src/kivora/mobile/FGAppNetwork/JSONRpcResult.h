/*
 * Holds the outcome of one finished call, fixed at construction and read through const getters.
 */
#pragma once
// A successful remote call: code SUCCESS, message "Success", data the reply's "result".

#include "kivora/mobile/FGAppNetwork/events/IJSONRpcResult.h"

namespace kivora::mobile {

class JSONRpcResult : public IJSONRpcResult {
public:
    static constexpr int SUCCESS = -1;

    JSONRpcResult(nlohmann::json data, nlohmann::json userData);

    const nlohmann::json& data() const override { return m_data; }
    const nlohmann::json& userData() const override { return m_userData; }
    int code() const override { return m_code; }
    const std::string& message() const override { return m_message; }
    bool isError() const override { return false; }

protected:
    // Lets JSONRpcErrorResult supply its own code and message; with either constructor, a userData
    // of null, false, 0 or "" is stored as {}.
    JSONRpcResult(int code, std::string message, nlohmann::json data, nlohmann::json userData);

private:
    int m_code;
    std::string m_message;
    nlohmann::json m_data;
    nlohmann::json m_userData;
};

} // namespace kivora::mobile
