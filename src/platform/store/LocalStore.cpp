#include "platform/store/LocalStore.h"

#include "platform/files/Files.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* TAG = "LocalStore";

std::map<std::string, std::shared_ptr<LocalStore>>& registry() {
    static std::map<std::string, std::shared_ptr<LocalStore>> stores;
    return stores;
}

// The numbers n of the "<file>.corrupt-<n>" copies beside path (one scan of the folder).
std::vector<unsigned long> corruptCopies(const fs::path& path) {
    std::vector<unsigned long> numbers;
    const std::string prefix = path.filename().string() + ".corrupt-";
    std::error_code ec;
    for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        numbers.push_back(std::stoul(digits));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Keeps a broken file beside the store as "<file>.corrupt-<n>", n one above the latest copy, and
// removes all but the latest few copies so that repeated breakage cannot fill the storage. Answers
// where it was kept, or nothing (why in error).
std::optional<fs::path> moveAside(const fs::path& path, std::string& error) {
    std::vector<unsigned long> copies = corruptCopies(path);
    const unsigned long next = copies.empty() ? 1 : copies.back() + 1;
    const fs::path target(path.string() + ".corrupt-" + std::to_string(next));
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    copies.push_back(next);
    for (std::size_t i = 0; i + LocalStore::KEPT_CORRUPT_COPIES < copies.size(); ++i)
        fs::remove(fs::path(path.string() + ".corrupt-" + std::to_string(copies[i])), ec);
    return target;
}

} // namespace

std::shared_ptr<LocalStore> LocalStore::open(const std::string& name) {
    auto& stores = registry();
    auto it = stores.find(name);
    if (it != stores.end()) return it->second;
    auto store = std::make_shared<LocalStore>(name);
    if (!isValidName(name)) {
        Log::warning(TAG, "refused the store name \"" + name + "\": not a plain file name");
        store->setUnavailable(true);
    }
    stores.emplace(name, store);
    return store;
}

void LocalStore::closeAll() {
    registry().clear();
}

void LocalStore::flushAll() {
    for (auto& [name, store] : registry()) {
        if (store->m_dirty) store->flush();
    }
}

bool LocalStore::isValidName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    }
    return name.find("..") == std::string::npos;
}

LocalStore::LocalStore(std::string name, Reader reader)
    : m_name(std::move(name)), m_reader(std::move(reader)) {}

std::optional<fs::path> LocalStore::filePath() const {
    if (!isValidName(m_name)) return std::nullopt;
    return Files::privatePath(m_name + ".json");
}

struct LocalStore::Candidate {
    enum class Kind { Read, Missing, Broken };
    Kind kind = Kind::Missing;
    nlohmann::json data;   // Read
    std::string report;    // Broken: what was wrong and where the file went
    bool setAside = false; // Broken: it no longer stands in its place
};

LocalStore::Candidate LocalStore::readCandidate(const fs::path& path) const {
    Candidate candidate;
    JsonRead read;
    try {
        read = m_reader(path, PrivateFile::STORE_CAP);
    } catch (const std::bad_alloc&) {
        read.status = JsonRead::Status::Failed;
        read.problem = "cannot be read in the memory left";
    } catch (const std::exception& e) {
        read.status = JsonRead::Status::Failed;
        read.problem = std::string("cannot be read: ") + e.what();
    }
    if (read.ok() && !read.value.is_object()) {
        read.status = JsonRead::Status::Failed;
        read.problem = "holds no JSON object";
    }
    switch (read.status) {
    case JsonRead::Status::Read:
        candidate.kind = Candidate::Kind::Read;
        candidate.data = std::move(read.value);
        return candidate;
    case JsonRead::Status::Missing:
        return candidate;
    case JsonRead::Status::Failed:
        break;
    }
    candidate.kind = Candidate::Kind::Broken;
    std::string error;
    const auto kept = moveAside(path, error);
    candidate.setAside = kept.has_value();
    candidate.report =
        path.filename().string() + " " + read.problem +
        (kept ? " (kept as " + kept->filename().string() + ")" : " (cannot be moved aside: " + error + ")");
    return candidate;
}

void LocalStore::load() const {
    if (m_loaded) return;
    const auto path = filePath();
    if (!path) {
        m_loaded = true;
        return;
    }
    // A leftover temporary file is an interrupted flush: the main file or its backup still holds
    // the last complete content, so the temporary one is never read.
    Candidate main = readCandidate(*path);
    if (main.kind == Candidate::Kind::Read) {
        m_data = std::move(main.data);
        m_loaded = true;
        return;
    }
    Candidate backup = readCandidate(Files::backupPathFor(*path));

    // One line tells what was wrong with both files and what the store holds now.
    std::vector<std::string> parts;
    if (main.kind == Candidate::Kind::Broken) parts.push_back(main.report);
    if (backup.kind == Candidate::Kind::Broken) parts.push_back(backup.report);
    if (backup.kind == Candidate::Kind::Read) {
        if (main.kind == Candidate::Kind::Missing) parts.push_back(path->filename().string() + " is missing");
        parts.emplace_back("restored from its backup");
    } else if (!parts.empty()) {
        parts.emplace_back("the store starts empty");
    }
    if (!parts.empty()) {
        std::string line = "store \"" + m_name + "\": ";
        for (std::size_t i = 0; i < parts.size(); ++i)
            line += (i > 0 ? "; " : "") + parts[i];
        Log::warning(TAG, line);
    }

    m_data = backup.kind == Candidate::Kind::Read ? std::move(backup.data) : nlohmann::json::object();
    // The main file is missing or was set aside: the next flush writes it again.
    m_dirty = backup.kind == Candidate::Kind::Read;
    m_mainUnread = main.kind == Candidate::Kind::Broken && !main.setAside;
    m_loaded = true;
}

nlohmann::json* LocalStore::data() {
    if (m_unavailable) return nullptr;
    load();
    return &m_data;
}

bool LocalStore::has(const std::string& key) const {
    return get(key) != nullptr;
}

const nlohmann::json* LocalStore::get(const std::string& key) const {
    if (m_unavailable) return nullptr;
    load();
    auto it = m_data.find(key);
    return it == m_data.end() ? nullptr : &*it;
}

void LocalStore::set(const std::string& key, nlohmann::json value) {
    if (m_unavailable) return;
    load();
    m_data[key] = std::move(value);
    m_dirty = true;
}

void LocalStore::remove(const std::string& key) {
    if (m_unavailable) return;
    load();
    if (m_data.erase(key) > 0) m_dirty = true;
}

bool LocalStore::flush() {
    if (m_unavailable) return false;
    load();
    const auto path = filePath();
    if (!path) return false;
    // Values are written as they are; invalid UTF-8 in a text is replaced rather than failing.
    const std::string text = m_data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A backup is only ever made of a file this store read or wrote itself.
    if (!Files::writeFileAtomic(*path, text, !m_mainUnread)) {
        Log::error(TAG, "could not flush store \"" + m_name + "\"");
        return false;
    }
    m_dirty = false;
    m_mainUnread = false;
    return true;
}

} // namespace platform
