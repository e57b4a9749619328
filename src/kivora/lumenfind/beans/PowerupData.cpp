/*
 * Keeps the three power-up counts in step with one JSON object in the local store. postConstruct
 * reads them at start-up, and each setter goes through change, which updates the field, stores all
 * three and then sends that count's own event. Stored numbers are brought into int range on
 * reading.
 */
#include "kivora/lumenfind/beans/PowerupData.h"

#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "platform/store/LocalStore.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace kivora::lumenfind {

namespace {
// A stored count is converted to an integer; a missing or non-numeric one reads as 0.
int asCount(const nlohmann::json& object, const char* field) {
    auto it = object.find(field);
    if (it == object.end()) return 0;
    const auto& value = *it;
    // Unsigned is tested first because the JSON library's is_number_integer is also true for
    // unsigned values, and one above the long long range would not survive the signed branch.
    if (value.is_number_unsigned())
        return static_cast<int>(std::min<unsigned long long>(value.get<unsigned long long>(), INT_MAX));
    if (value.is_number_integer())
        return static_cast<int>(std::clamp<long long>(value.get<long long>(), INT_MIN, INT_MAX));
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d)) return 0;
        // The clamp is done in double, before the cast, because casting an out-of-range double to
        // int is undefined. The fraction is dropped towards zero: 3.9 gives 3 and -2.7 gives -2.
        return static_cast<int>(std::clamp(std::trunc(d), double(INT_MIN), double(INT_MAX)));
    }
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        int n = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
        // The text must be a number to its last character: "12" gives 12, but "12a" or " 12" gives
        // 0.
        if (error == std::errc() && end == text.data() + text.size()) return n;
    }
    return 0;
}
} // namespace

void PowerupData::postConstruct() {
    auto store = platform::LocalStore::open(GlobalConstants::SO_LOCAL);
    if (!store->data()) return;
    const nlohmann::json* stored = store->get(STORE_KEY);
    // Nothing stored leaves the starting count of 1 each, whereas an object that lacks a field
    // gives 0 for that field.
    if (!stored) return;
    if (!stored->is_object()) {
        // Not what this game writes: a count read from it would be 0 for every field.
        m_freezeAmount = m_instaHintAmount = m_objectLocatorAmount = 0;
        return;
    }
    m_freezeAmount = asCount(*stored, "freezeAmount");
    m_instaHintAmount = asCount(*stored, "instaHintAmount");
    m_objectLocatorAmount = asCount(*stored, "objectLocatorAmount");
}

void PowerupData::saveValues() {
    auto store = platform::LocalStore::open(GlobalConstants::SO_LOCAL);
    if (!store->data()) return;
    store->set(STORE_KEY, nlohmann::json{{"freezeAmount", m_freezeAmount},
                                         {"instaHintAmount", m_instaHintAmount},
                                         {"objectLocatorAmount", m_objectLocatorAmount}});
    store->flush();
}

void PowerupData::change(int& count, int amount, const char* notice) {
    // The count refers to a member and must be set before saveValues, which reads the members. The
    // event comes last, so listeners see the new count after the save was attempted; it is sent
    // even when the store has no data.
    if (count == amount) return;
    count = amount;
    saveValues();
    platform::Event changed(notice);
    dispatchEvent(changed);
}

} // namespace kivora::lumenfind
