#pragma once
// Whole-file read and write in the application's private storage, and where that storage and the
// assets folder are.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class Files {
public:
    // The folder set by the test, else the one the application's settings name, else SDL's pref
    // path for the preferences folder names; created when missing.
    static std::filesystem::path privateDir();
    // The folder set by the test, else the one the application's settings name, else the "assets"
    // folder beside the executable.
    static std::filesystem::path assetsDir();
    // Tests point both somewhere of their own; an empty path goes back to the default.
    static void setPrivateDir(std::filesystem::path dir);
    static void setAssetsDir(std::filesystem::path dir);

    // Handed over by the application at start-up. The folders its settings name (an empty path
    // leaves the platform's own choice); a test's folder above still wins.
    static void setConfiguredDirs(std::filesystem::path privateDir, std::filesystem::path assetsDir);
    // The organisation and application names of SDL's pref path. Without an application name the
    // private storage is a folder in the current one.
    static void setPreferencesFolder(std::string organisation, std::string application);

    // A name inside the private storage; names that would leave it give nothing.
    static std::optional<std::filesystem::path> privatePath(const std::string& name);
    // "/assets/levels/level_3/background.jpg" or "levels/level_3/background.jpg" inside the assets
    // folder; a path that would leave it is refused with a log line.
    static std::optional<std::filesystem::path> assetPath(const std::string& path);
    // A relative path inside root ("..", absolute paths and symbolic links that lead out give nothing).
    static std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& root,
                                                              const std::string& relative);

    // Private files are read through PrivateFile, each with its cap.

    // Crash-safe: temporary file, fsync, rename over the old one, fsync of the folder.
    static bool writePrivate(const std::string& name, const std::string& content);

    // The whole file as bytes, however large (assets); nothing when it is missing or unreadable.
    static std::optional<std::string> readFile(const std::filesystem::path& path);
    // Writes "<path>.tmp", fsyncs it and renames it over path, then fsyncs the folder. With keepBackup
    // the previous file stays as "<path>.bak". At every moment path holds the old or the new content.
    static bool writeFileAtomic(const std::filesystem::path& path, const std::string& content,
                                bool keepBackup = false);

    static std::filesystem::path tempPathFor(const std::filesystem::path& path);
    static std::filesystem::path backupPathFor(const std::filesystem::path& path);
};

} // namespace platform
