/*
 * Sends JSON-RPC calls over HTTP and turns each outcome into one event carrying the request id.
 * call() files a Loader under a private key, then posts the request or schedules a refusal for a
 * later turn. Whichever handler runs next takes the Loader out, so a call is finished at most
 * once. Replies are checked for JSON, id, version and error, in that order, before a result is
 * accepted. Notifications and cancelled calls end without an event.
 */
#include "kivora/mobile/FGAppNetwork/JSONRpcProxyImpl.h"

#include "kivora/mobile/FGAppNetwork/JSONRpcErrorResult.h"
#include "kivora/mobile/FGAppNetwork/JSONRpcResult.h"
#include "kivora/mobile/FGAppNetwork/events/JSONRpcEvent.h"
#include "platform/log/Log.h"
#include "platform/timing/Clock.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace kivora::mobile {

namespace {
constexpr const char* TAG = "JSONRpcProxy";
using json = nlohmann::json;

// The reply's "id" or "jsonrpc" against the expected text, compared as loosely as a number and a
// text compare: the number 1 matches "1".
bool looselyEquals(const json& value, const std::string& expected) {
    if (value.is_string()) return value.get_ref<const std::string&>() == expected;
    if (value.is_number()) {
        double wanted = 0;
        auto [end, ec] = std::from_chars(expected.data(), expected.data() + expected.size(), wanted);
        // The whole text must be a number: "2.0" equals the number 2, while "1x" equals no number.
        // Two texts must match exactly, so the text "2" is not "2.0".
        if (ec != std::errc() || end != expected.data() + expected.size()) return false;
        return value.get<double>() == wanted;
    }
    return false;
}

// Null, false, 0 and "" count as no error at all.
bool truthy(const json& value) {
    if (value.is_null()) return false;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) {
        double d = value.get<double>();
        return d != 0.0 && !std::isnan(d);
    }
    if (value.is_string()) return !value.get_ref<const std::string&>().empty();
    // Objects and arrays count even when empty, so an error of {} is still treated as an error.
    return true;
}

int clampToInt(double d) {
    // The range is checked before the cast, since converting an out-of-range double to int is
    // undefined; 1e12 becomes INT_MAX.
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

// A number, or the leading integer of a text ("-32601" gives -32601).
std::optional<int> readErrorCode(const json& code) {
    if (code.is_number()) {
        double d = code.get<double>();
        if (std::isnan(d)) return std::nullopt;
        return clampToInt(std::trunc(d));
    }
    if (!code.is_string()) return std::nullopt;
    const std::string& text = code.get_ref<const std::string&>();
    std::size_t i = 0;
    // The cast to unsigned char is needed because isspace and isdigit are undefined for negative
    // char values.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::size_t digitsStart = i;
    // Summed as a double so that a long run of digits cannot overflow an int; clampToInt() limits
    // it at the end. For " -32601x" the space is skipped, the sign noted, and reading stops at x,
    // giving -32601.
    double value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        value = value * 10 + (text[i++] - '0');
    if (i == digitsStart) return std::nullopt;
    return clampToInt(negative ? -value : value);
}

std::string messageText(const json& error) {
    auto it = error.find("message");
    if (it == error.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    // A message of another type is given as its JSON text, with invalid UTF-8 replaced instead of
    // throwing.
    return it->dump(-1, ' ', false, json::error_handler_t::replace);
}
} // namespace

JSONRpcProxyImpl::JSONRpcProxyImpl() = default;

// Loaders with request 0 were never posted and have nothing to cancel; their scheduled callbacks
// find m_alive expired and do nothing.
JSONRpcProxyImpl::~JSONRpcProxyImpl() {
    // Calls in flight must not call back into a client that is gone.
    for (auto& [key, loader] : m_loaders)
        if (loader.request != 0 && loader.client) loader.client->cancel(loader.request);
}

void JSONRpcProxyImpl::setServerURL(const std::string& url) {
    m_url = url;
}

std::optional<std::string> JSONRpcProxyImpl::makeID(bool notification) {
    if (notification) return std::nullopt;
    // Wraps rather than overflows in a very long run.
    m_id = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_id) + 1u);
    return std::to_string(m_id);
}

json JSONRpcProxyImpl::makeRequestObject(const std::string& method, const json& params,
                                         const std::optional<std::string>& id) {
    json request = {{"jsonrpc", "2.0"}, {"method", method}};
    if (!params.is_null()) request["params"] = params;
    // A request without an id member is what JSON-RPC 2.0 defines as a notification, to which the
    // server sends no reply.
    if (id) request["id"] = *id;
    return request;
}

std::optional<std::string> JSONRpcProxyImpl::call(const std::string& method, const json& params,
                                                  bool notification, const json& userData) {
    auto id = makeID(notification);
    std::string body =
        makeRequestObject(method, params, id).dump(-1, ' ', false, json::error_handler_t::replace);

    // The key is separate from the id because notifications have no id, yet their requests must be
    // tracked for cancelling too.
    LoaderKey key = m_nextKey++;
    // Filed before anything is sent, since every completion handler looks the call up by its key.
    m_loaders[key] = Loader{method, id, userData, 0, nullptr};
    // The callbacks hold a bare this, so each first checks that this weak pointer has not expired
    // with the proxy.
    std::weak_ptr<int> alive = m_alive;

    if (!platform::HttpClient::isAllowedUrl(m_url)) {
        // Only http and https go out; the refusal arrives on a later turn like any result.
        platform::Clock::current().callLater([this, alive, key] {
            if (!alive.expired()) onSecurityError(key);
        });
        return id;
    }
    if (!m_http) {
        platform::Clock::current().callLater([this, alive, key] {
            platform::HttpResponse none;
            none.error = "no HTTP client";
            if (!alive.expired()) onRequestIOError(key, none);
        });
        return id;
    }
    auto client = m_http;
    auto request = client->postJson(
        m_url, body,
        [this, alive, key](const platform::HttpResponse& response) {
            if (!alive.expired()) onResponse(key, response);
        },
        m_timeoutMs, MAX_REPLY_BYTES);
    // Looked up again rather than assumed present: if the callback already ran inside postJson(),
    // the entry is gone and must not be recreated.
    if (auto it = m_loaders.find(key); it != m_loaders.end()) {
        it->second.request = request;
        it->second.client = std::move(client);
    }
    return id;
}

void JSONRpcProxyImpl::onResponse(LoaderKey key, const platform::HttpResponse& response) {
    // A cancelled call is forgotten silently; its listeners get no result.
    if (response.cancelled) {
        m_loaders.erase(key);
        return;
    }
    // Any reply that arrived whole is checked by its body; the HTTP status is not examined.
    if (response.status == 0 || response.timedOut || !response.error.empty())
        onRequestIOError(key, response);
    else
        onRequestComplete(key, response.body);
}

// Removes the entry before any listener runs, so a listener may start new calls freely and a
// second completion for the same key finds nothing.
std::optional<JSONRpcProxyImpl::Loader> JSONRpcProxyImpl::takeLoader(LoaderKey key) {
    auto it = m_loaders.find(key);
    if (it == m_loaders.end()) return std::nullopt;
    Loader loader = std::move(it->second);
    m_loaders.erase(it);
    return loader;
}

void JSONRpcProxyImpl::onRequestComplete(LoaderKey key, const std::string& body) {
    auto loader = takeLoader(key);
    // A notification's outcome is dropped here, after its Loader has been removed.
    if (!loader || !loader->id) return;

    // The last argument turns exceptions off, so bad input gives a discarded value instead.
    json reply = json::parse(body, nullptr, false);
    if (reply.is_discarded()) {
        dispatchInternalError(*loader, "Can't parse server response", "the reply is not JSON");
        return;
    }
    // A reply that is not an object (the body null, say) has no id that could match.
    if (!reply.is_object() || !reply.contains("id") || !looselyEquals(reply["id"], *loader->id)) {
        dispatchInternalError(*loader, "Server returned with wrong response id", "wrong or missing reply id");
        return;
    }
    if (!reply.contains("jsonrpc") || !looselyEquals(reply["jsonrpc"], "2.0")) {
        dispatchInternalError(*loader, "Server returned wrong rpc version", "wrong protocol version");
        return;
    }
    // Checked before "result", so a reply with both is a failure, while an error of null, false, 0
    // or "" falls through to success.
    if (auto error = reply.find("error"); error != reply.end() && truthy(*error)) {
        std::optional<int> code;
        if (error->is_object() && error->contains("code")) code = readErrorCode((*error)["code"]);
        // An error of "busy", for example, has no code to read and is reported as JERR_INTERNAL.
        if (!code) {
            dispatchInternalError(*loader, "Server returned error without error code",
                                  "an error without a code");
            return;
        }
        platform::Log::info(TAG, "call " + *loader->id + " (" + loader->method +
                                     ") answered with error code " + std::to_string(*code));
        json data = error->is_object() ? error->value("data", json()) : json();
        dispatchResult(*loader->id, std::make_shared<JSONRpcErrorResult>(*code, messageText(*error),
                                                                         std::move(data), loader->userData));
        return;
    }
    // A missing "result" still counts as success, with null data.
    dispatchResult(*loader->id,
                   std::make_shared<JSONRpcResult>(reply.value("result", json()), loader->userData));
}

void JSONRpcProxyImpl::onRequestIOError(LoaderKey key, const platform::HttpResponse& response) {
    auto loader = takeLoader(key);
    if (!loader || !loader->id) return;
    // The reason goes only to the log; listeners get the message "Connection error" in each case.
    std::string reason = "connection error";
    if (response.timedOut)
        reason = "no complete reply within " + std::to_string(m_timeoutMs) + " ms";
    else if (response.tooLarge)
        reason = "the reply passed the size cap of " + std::to_string(MAX_REPLY_BYTES) + " bytes";
    else if (!response.error.empty())
        reason += " (" + response.error + ")";
    dispatchInternalError(*loader, "Connection error", reason);
}

void JSONRpcProxyImpl::onSecurityError(LoaderKey key) {
    auto loader = takeLoader(key);
    if (!loader || !loader->id) return;
    // With no server set the library is idle on purpose: a quiet line, not a warning.
    if (m_url.empty()) {
        platform::Log::debug(TAG, "call " + *loader->id + " (" + loader->method +
                                      ") not sent: no server address is set");
        dispatchResult(*loader->id,
                       std::make_shared<JSONRpcErrorResult>(JSONRpcErrorResult::JERR_INTERNAL,
                                                            "Security error", json(), loader->userData));
        return;
    }
    dispatchInternalError(*loader, "Security error", "the server address is not http or https");
}

void JSONRpcProxyImpl::dispatchInternalError(const Loader& loader, const std::string& message,
                                             const std::string& reason) {
    // The id is dereferenced unchecked, so callers must have turned notifications away first.
    platform::Log::warning(TAG, "call " + *loader.id + " (" + loader.method + ") failed: " + reason);
    dispatchResult(*loader.id, std::make_shared<JSONRpcErrorResult>(JSONRpcErrorResult::JERR_INTERNAL,
                                                                    message, json(), loader.userData));
}

void JSONRpcProxyImpl::dispatchResult(const std::string& id, std::shared_ptr<const IJSONRpcResult> result) {
    // Callers recognise their own result by comparing the event's id with the one call() returned.
    JSONRpcEvent event(id, std::move(result));
    dispatchEvent(event);
}

} // namespace kivora::mobile
