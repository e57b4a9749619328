/*
 * Reads JSON bundles from the assets folder on first use and answers typed lookups from them. The
 * getters go through find, which takes the bundle from the cache behind bundleNamed, and then
 * check the kind of the value, logging a mismatch and answering nothing. File lookups build on
 * each other: getFileText asks getFilePath and reads what it names. The cache is a plain static
 * map with no lock, and reload empties it.
 */
#include "platform/resources/ResourceBundles.h"

#include "platform/files/Files.h"
#include "platform/log/Log.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>

namespace platform {

namespace {

constexpr const char* TAG = "ResourceBundles";

struct Bundle {
    // Stays false when the file is absent or unreadable. A readable file with bad JSON counts as
    // found, so its lookups report a missing key, not a missing bundle.
    bool found = false;
    nlohmann::json values = nlohmann::json::object();
};

std::map<std::string, Bundle>& cache() {
    static std::map<std::string, Bundle> bundles;
    return bundles;
}

const Bundle& bundleNamed(const std::string& name) {
    auto& bundles = cache();
    if (auto it = bundles.find(name); it != bundles.end()) return it->second;
    Bundle bundle;
    if (auto path = Files::assetPath("bundles/" + name + ".json")) {
        if (auto text = Files::readFile(*path)) {
            bundle.found = true;
            // The false turns a parse error into a discarded value instead of an exception.
            auto parsed = nlohmann::json::parse(*text, nullptr, false);
            if (!parsed.is_discarded() && parsed.is_object()) {
                bundle.values = std::move(parsed);
            } else {
                Log::warning(TAG, "bundle \"" + name + "\" is not a JSON object; it reads as empty");
            }
        }
    }
    // Misses are stored too, so an absent bundle is not looked for again until reload(). Map nodes
    // do not move, so the returned reference survives later insertions.
    return bundles.emplace(name, std::move(bundle)).first->second;
}

std::optional<double> numberOf(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        double d = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), d);
        // The whole text must be consumed: "15" and "1e3" pass, "15px" and " 15" do not.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return d;
    }
    return std::nullopt;
}

void wrongKind(const std::string& bundle, const std::string& key, const char* wanted) {
    Log::warning(TAG, "\"" + key + "\" in bundle \"" + bundle + "\" is not " + wanted);
}

} // namespace

const nlohmann::json* ResourceBundles::find(const std::string& bundle, const std::string& key, bool quiet) {
    const Bundle& b = bundleNamed(bundle);
    if (!b.found) {
        if (!quiet) Log::warning(TAG, "no bundle \"" + bundle + "\" (asked for \"" + key + "\")");
        return nullptr;
    }
    auto it = b.values.find(key);
    if (it == b.values.end()) {
        if (!quiet) Log::warning(TAG, "no key \"" + key + "\" in bundle \"" + bundle + "\"");
        return nullptr;
    }
    // Points into the cached bundle and is invalid after reload(), so the getters copy out what
    // they return.
    return &*it;
}

std::optional<std::string> ResourceBundles::getString(const std::string& bundle, const std::string& key) {
    const auto* value = find(bundle, key, false);
    if (!value) return std::nullopt;
    if (!value->is_string()) {
        wrongKind(bundle, key, "a text");
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::optional<int> ResourceBundles::getInt(const std::string& bundle, const std::string& key) {
    const auto* value = find(bundle, key, false);
    if (!value) return std::nullopt;
    const auto number = numberOf(*value);
    // 15.0 passes as 15 and 15.5 is refused. The range test keeps the cast below defined and also
    // turns away an infinity, while a NaN already fails the comparison with itself.
    if (!number || std::trunc(*number) != *number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max()) {
        wrongKind(bundle, key, "a whole number");
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

std::optional<double> ResourceBundles::getNumber(const std::string& bundle, const std::string& key) {
    const auto* value = find(bundle, key, false);
    if (!value) return std::nullopt;
    const auto number = numberOf(*value);
    if (!number) wrongKind(bundle, key, "a number");
    return number;
}

std::optional<std::filesystem::path> ResourceBundles::getFilePath(const std::string& bundle,
                                                                  const std::string& key) {
    const auto* value = find(bundle, key, false);
    if (!value) return std::nullopt;
    const nlohmann::json* file = value;
    if (value->is_object()) {
        auto it = value->find("file");
        // Null for an object without "file", which the check below reports like a value of the
        // wrong kind.
        file = it == value->end() ? nullptr : &*it;
    }
    if (!file || !file->is_string()) {
        wrongKind(bundle, key, "a file");
        return std::nullopt;
    }
    return Files::assetPath(file->get<std::string>());
}

std::optional<std::string> ResourceBundles::getFileText(const std::string& bundle, const std::string& key) {
    const auto path = getFilePath(bundle, key);
    if (!path) return std::nullopt;
    auto text = Files::readFile(*path);
    if (!text) Log::warning(TAG, "the file of \"" + key + "\" in bundle \"" + bundle + "\" cannot be read");
    return text;
}

bool ResourceBundles::has(const std::string& bundle, const std::string& key) {
    return find(bundle, key, true) != nullptr;
}

// A missing bundle gives an empty list, since its values stay an empty object.
std::vector<std::string> ResourceBundles::keys(const std::string& bundle) {
    std::vector<std::string> out;
    for (const auto& [key, value] : bundleNamed(bundle).values.items())
        out.push_back(key);
    return out;
}

void ResourceBundles::reload() {
    cache().clear();
}

} // namespace platform
