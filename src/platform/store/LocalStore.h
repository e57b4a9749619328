#pragma once
// Named local key-value stores holding typed values (Boolean, number, text, nested object) as JSON.
// One file per store in the private storage; flush is crash-safe and keeps the previous file as .bak.

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

namespace platform {

class LocalStore {
public:
    // The store of that name (one object per name for the run). Never null.
    static std::shared_ptr<LocalStore> open(const std::string& name);
    // Forgets every open store (tests; a new "process" over the same files).
    static void closeAll();
    // Flushes every open store (the application going to the background or quitting).
    static void flushAll();

    explicit LocalStore(std::string name);

    const std::string& name() const { return m_name; }
    // The data object, or null when the store gives no data (storage unavailable).
    nlohmann::json* data();
    bool has(const std::string& key) const;
    const nlohmann::json* get(const std::string& key) const;
    void set(const std::string& key, nlohmann::json value);
    void remove(const std::string& key);
    // Writes the data; false when it could not be written.
    bool flush();
    // Tests: what was set but not yet flushed.
    bool dirty() const { return m_dirty; }
    // Tests: simulate storage that gives no data object.
    void setUnavailable(bool unavailable) { m_unavailable = unavailable; }

private:
    void load();

    std::string m_name;
    nlohmann::json m_data = nlohmann::json::object();
    bool m_loaded = false;
    bool m_dirty = false;
    bool m_unavailable = false;
};

} // namespace platform
