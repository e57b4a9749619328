#include "kivora/mobile/FGAppNetwork/JSONRpcResult.h"

namespace kivora::mobile {

namespace {
// A call without a tag (or with a false one) reports an empty object.
nlohmann::json normalisedTag(nlohmann::json tag) {
    bool falsy = tag.is_null() || (tag.is_boolean() && !tag.get<bool>()) ||
                 (tag.is_number() && tag.get<double>() == 0.0) ||
                 (tag.is_string() && tag.get_ref<const std::string&>().empty());
    return falsy ? nlohmann::json::object() : tag;
}
} // namespace

JSONRpcResult::JSONRpcResult(nlohmann::json data, nlohmann::json userData)
    : JSONRpcResult(SUCCESS, "Success", std::move(data), std::move(userData)) {}

JSONRpcResult::JSONRpcResult(int code, std::string message, nlohmann::json data, nlohmann::json userData)
    : m_code(code), m_message(std::move(message)), m_data(std::move(data)),
      m_userData(normalisedTag(std::move(userData))) {}

} // namespace kivora::mobile
