#include "platform/store/LocalStore.h"

#include "platform/files/Files.h"
#include "platform/log/Log.h"

#include <algorithm>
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
// removes all but the latest few copies so that repeated breakage cannot fill the storage.
void moveAside(const fs::path& path) {
    std::vector<unsigned long> copies = corruptCopies(path);
    const unsigned long next = copies.empty() ? 1 : copies.back() + 1;
    const fs::path target(path.string() + ".corrupt-" + std::to_string(next));
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        Log::error(TAG, "cannot move the broken file " + path.string() + " aside: " + ec.message());
        return;
    }
    Log::warning(TAG, "kept the broken file as " + target.string());
    copies.push_back(next);
    if (copies.size() <= LocalStore::KEPT_CORRUPT_COPIES) return;
    for (std::size_t i = 0; i + LocalStore::KEPT_CORRUPT_COPIES < copies.size(); ++i)
        fs::remove(fs::path(path.string() + ".corrupt-" + std::to_string(copies[i])), ec);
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

LocalStore::LocalStore(std::string name) : m_name(std::move(name)) {}

std::optional<fs::path> LocalStore::filePath() const {
    if (!isValidName(m_name)) return std::nullopt;
    return Files::privatePath(m_name + ".json");
}

std::optional<nlohmann::json> LocalStore::readCandidate(const fs::path& path) const {
    auto text = Files::readFile(path);
    if (!text) return std::nullopt;
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) return parsed;
    Log::warning(TAG, "the file of store \"" + m_name + "\" (" + path.filename().string() +
                          ") is not a JSON object; ignoring it");
    moveAside(path);
    return std::nullopt;
}

void LocalStore::load() const {
    if (m_loaded) return;
    m_loaded = true;
    m_data = nlohmann::json::object();
    const auto path = filePath();
    if (!path) return;
    // A leftover temporary file is an interrupted flush: the main file or its backup still holds
    // the last complete content, so the temporary one is never read.
    if (auto main = readCandidate(*path)) {
        m_data = std::move(*main);
        return;
    }
    const fs::path backup = Files::backupPathFor(*path);
    if (auto previous = readCandidate(backup)) {
        Log::warning(TAG, "store \"" + m_name + "\" restored from its backup");
        m_data = std::move(*previous);
        // The main file is missing or was set aside: the next flush writes it again.
        m_dirty = true;
    }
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
    if (!Files::writeFileAtomic(*path, text, true)) {
        Log::error(TAG, "could not flush store \"" + m_name + "\"");
        return false;
    }
    m_dirty = false;
    return true;
}

} // namespace platform
