/*
 * Holds the shared game state in memory and tells listeners when the level, its record or the star
 * total changes. The two sound switches take another path: load reads them from the local store at
 * start-up, and their setters write them back one key at a time without an event. The version is
 * parsed from the application's descriptor on first request and then kept.
 */
#include "kivora/lumenfind/beans/GameData.h"

#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "platform/inject/BeanContext.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/store/LocalStore.h"

#include <charconv>

namespace kivora::lumenfind {

namespace {
// A stored switch that is not a Boolean reads as false.
bool asBoolean(const nlohmann::json* value) {
    return value && value->is_boolean() && value->get<bool>();
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}
} // namespace

void GameData::load() {
    auto store = platform::LocalStore::open(GlobalConstants::SO_LOCAL);
    // Without store data, or without the key, a switch keeps its default of on. The fields are
    // assigned directly, since the setters would write the values back.
    if (!store->data()) return;
    if (store->has("music")) m_music = asBoolean(store->get("music"));
    if (store->has("fx")) m_fx = asBoolean(store->get("fx"));
}

void GameData::saveValue(const std::string& key, nlohmann::json value) {
    auto store = platform::LocalStore::open(GlobalConstants::SO_LOCAL);
    // Without store data the changed switch still holds for this run but is not kept.
    if (!store->data()) return;
    store->set(key, std::move(value));
    store->flush();
}

void GameData::setCurrentLevel(std::shared_ptr<ILevel> level) {
    // Pointers are compared, not contents: setting the same object again after changing it
    // announces nothing.
    if (level == m_currentLevel) return;
    m_currentLevel = std::move(level);
    announce(CURRENT_LEVEL_CHANGE);
}

void GameData::setCurrentLevelData(std::shared_ptr<ILevelData> data) {
    if (data == m_currentLevelData) return;
    m_currentLevelData = std::move(data);
    announce(CURRENT_LEVEL_DATA_CHANGE);
}

void GameData::setStarsEarned(int stars) {
    if (stars == m_starsEarned) return;
    m_starsEarned = stars;
    announce(STARS_EARNED_CHANGE);
}

void GameData::setMusic(bool on) {
    if (on == m_music) return;
    m_music = on;
    saveValue("music", on);
}

void GameData::setFx(bool on) {
    if (on == m_fx) return;
    m_fx = on;
    saveValue("fx", on);
}

void GameData::inject(platform::BeanContext& context) {
    Bean::inject(context);
    m_facts = context.get<platform::RuntimeFacts>();
}

const std::vector<unsigned>& GameData::version() const {
    // The result is cached, so facts injected after the first call no longer change it. Without
    // facts, a default RuntimeFacts supplies the descriptor.
    if (!m_version)
        m_version = parseVersion(m_facts ? m_facts->descriptor().version
                                         : platform::RuntimeFacts().descriptor().version);
    return *m_version;
}

std::vector<unsigned> GameData::parseVersion(const std::string& text) {
    std::vector<unsigned> parts;
    std::size_t start = 0;
    while (true) {
        const auto dot = text.find('.', start);
        const std::string part =
            trimmed(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        unsigned value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part must be a number: "10b" stops at the b and gives 0, as do an empty,
        // negative or overflowing part. So "1.x.3" gives 1, 0, 3, "2." gives 2, 0, and an empty
        // text gives a single 0.
        if (error != std::errc() || end != part.data() + part.size()) value = 0;
        parts.push_back(value);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

void GameData::announce(const char* type) {
    platform::Event changed(type);
    dispatchEvent(changed);
}

} // namespace kivora::lumenfind
