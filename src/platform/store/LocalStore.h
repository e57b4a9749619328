#pragma once
// Named local key-value stores holding typed values (Boolean, number, text, nested object) as JSON.
// One file per store in the private storage; flush is crash-safe and keeps the previous file as .bak.
//
// The open stores are process-wide on purpose, one object per name, as one file has: the beans that
// share "lmfLocal" (progress, settings, power-ups) see each other's changes before any flush, and the
// application's flushAll() on going to the background reaches every store. A second application in
// the same process keeps using what is open, as a process would; closeAll() stands for a new process.

#include "platform/files/PrivateFile.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class LocalStore {
public:
    // The store of that name (one object per name for the run). Never null. A name that is not a
    // plain file name (a '/', a '\\', "..", control characters, a leading '.') gives a store with no data.
    static std::shared_ptr<LocalStore> open(const std::string& name);
    // Forgets every open store without flushing (tests; a new "process" over the same files).
    static void closeAll();
    // Flushes every open store that holds unflushed changes (the application going to the
    // background or quitting).
    static void flushAll();
    static bool isValidName(const std::string& name);
    // How many broken files of one store are kept beside it (the latest ones).
    static constexpr std::size_t KEPT_CORRUPT_COPIES = 3;

    // How a store reads one of its files (at most the cap); tests put a failing reader in its place.
    using Reader = std::function<JsonRead(const std::filesystem::path&, std::size_t cap)>;

    explicit LocalStore(std::string name, Reader reader = PrivateFile::readJson);

    const std::string& name() const { return m_name; }
    // The data object, or null when the store gives no data (storage unavailable). Changes made
    // through it directly reach the file with the next flush().
    nlohmann::json* data();
    bool has(const std::string& key) const;
    const nlohmann::json* get(const std::string& key) const;
    void set(const std::string& key, nlohmann::json value);
    void remove(const std::string& key);
    // Writes the data; false when it could not be written (the files stay as they were and the
    // changes stay unflushed).
    bool flush();
    // Tests: what was set but not yet flushed.
    bool dirty() const { return m_dirty; }
    // Tests: simulate storage that gives no data object.
    void setUnavailable(bool unavailable) { m_unavailable = unavailable; }
    // "<private storage>/<name>.json", or nothing for a refused name.
    std::optional<std::filesystem::path> filePath() const;

private:
    struct Candidate;

    // Reads the main file, else the backup. Only a store that read through to the end counts as
    // loaded: when something throws on the way, the next use tries again and nothing is written.
    void load() const;
    // Reads one file; a broken one (unreadable, too large, too deep, not an object) is moved aside.
    Candidate readCandidate(const std::filesystem::path& path) const;

    std::string m_name;
    Reader m_reader;
    mutable nlohmann::json m_data = nlohmann::json::object();
    mutable bool m_loaded = false;
    mutable bool m_dirty = false;
    // A broken main file that could not be moved aside: the next flush replaces it, but never makes
    // it the backup.
    mutable bool m_mainUnread = false;
    bool m_unavailable = false;
};

} // namespace platform
