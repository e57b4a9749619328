#pragma once
// Resource bundles by name: assets/bundles/<bundle>.json maps keys to texts, numbers or files.
//
// A bundle file is one JSON object. A value is a text ("Play"), a number (15, 0.5) or a file inside
// the assets folder, written as {"file": "levels/level_1.xml"} (a plain text path is read as a file
// too when asked for one). Missing bundles and keys answer nothing with a log line.
//
// The bundles read so far stay for the process: they are read-only copies of the one assets folder,
// asked for by beans and by catalogues and skins that are no beans alike. Whoever points Files at
// another assets folder calls reload().

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ResourceBundles {
public:
    // A text value.
    static std::optional<std::string> getString(const std::string& bundle, const std::string& key);
    // A whole number (also a number text such as "15").
    static std::optional<int> getInt(const std::string& bundle, const std::string& key);
    // Any number (also a number text).
    static std::optional<double> getNumber(const std::string& bundle, const std::string& key);
    // The file a key names, resolved inside the assets folder (it need not exist).
    static std::optional<std::filesystem::path> getFilePath(const std::string& bundle,
                                                            const std::string& key);
    // The whole content of that file.
    static std::optional<std::string> getFileText(const std::string& bundle, const std::string& key);

    // Quiet lookups: no log line for a missing bundle or key.
    static bool has(const std::string& bundle, const std::string& key);
    static std::vector<std::string> keys(const std::string& bundle);

    // Forgets the bundles read so far (tests; after the assets folder changed).
    static void reload();

private:
    static const nlohmann::json* find(const std::string& bundle, const std::string& key, bool quiet);
};

} // namespace platform
