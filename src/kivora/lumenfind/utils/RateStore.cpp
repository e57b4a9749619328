/*
 * Keeps single values in the local store named STORE_NAME, which store() opens by name for each
 * operation instead of holding it in a field. Typed reads turn a missing or unfitting value into
 * the caller's fallback, or into nullopt for text. The public setters all go through set(), which
 * leaves an equal value alone and otherwise hands the new one to the store, calling write() when
 * the flush is wanted at once.
 */
#include "kivora/lumenfind/utils/RateStore.h"

#include "platform/log/Log.h"
#include "platform/store/JsonNumber.h"
#include "platform/store/LocalStore.h"

#include <vector>

namespace kivora::lumenfind {

std::shared_ptr<platform::LocalStore> RateStore::store() const {
    return platform::LocalStore::open(STORE_NAME);
}

bool RateStore::has(const std::string& key) const {
    return store()->get(key) != nullptr;
}

int RateStore::getInt(const std::string& key, int fallback) const {
    const auto* v = store()->get(key);
    return v ? platform::JsonNumber::toInt<int>(*v, fallback) : fallback;
}

std::int64_t RateStore::getInt64(const std::string& key, std::int64_t fallback) const {
    const auto* v = store()->get(key);
    return v ? platform::JsonNumber::toInt<std::int64_t>(*v, fallback) : fallback;
}

double RateStore::getNumber(const std::string& key, double fallback) const {
    const auto* v = store()->get(key);
    // is_number() accepts whole numbers as well as fractions, so a 3 stored by setInt() reads here
    // as 3.0, while stored text gives the fallback.
    if (!v || !v->is_number()) return fallback;
    return v->get<double>();
}

std::optional<std::string> RateStore::getString(const std::string& key) const {
    const auto* v = store()->get(key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

void RateStore::setInt(const std::string& key, int value, Flush flush) {
    set(key, value, flush);
}

void RateStore::setNumber(const std::string& key, double value) {
    set(key, value, Flush::Now);
}

void RateStore::setString(const std::string& key, const std::string& value) {
    set(key, value, Flush::Now);
}

void RateStore::set(const std::string& key, nlohmann::json value, Flush flush) {
    auto s = store();
    // The same value again (a number stored as 3.0 equals 3) leaves the file as it is.
    if (const auto* stored = s->get(key); stored && *stored == value) return;
    s->set(key, std::move(value));
    if (flush == Flush::Now) write();
}

void RateStore::clear() {
    auto s = store();
    const auto* data = s->data();
    if (!data || data->empty()) return; // nothing to remove, nothing to write
    // The keys are copied out first so that no entry is removed while items() is still being
    // walked.
    std::vector<std::string> keys;
    for (const auto& [key, value] : data->items())
        keys.push_back(key);
    for (const auto& key : keys)
        s->remove(key);
    write();
}

void RateStore::write() {
    auto s = store();
    // A store without data skips the flush and logs nothing. A failed flush is only logged, since
    // the setters and clear() return nothing to their callers.
    if (s->data() && !s->flush()) platform::Log::warning("rating", "the rating store could not be written");
}

} // namespace kivora::lumenfind
