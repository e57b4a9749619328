/*
 * Chooses the private and assets folders, turns names into paths inside them, and reads and
 * replaces whole files. The folder choices sit in one process-wide state object, and each lookup
 * reads them afresh, so a changed setting counts from the next call. A name passes through
 * resolveInside, which checks its parts first and then where its links lead. A write goes to a
 * temporary file, is synced, optionally leaves a backup, and ends in a rename. The state's two
 * mutexes are never held together.
 */
#include "platform/files/Files.h"

#include "platform/log/Log.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* TAG = "Files";

struct FilesState {
    std::mutex mutex;
    fs::path privateOverride;
    fs::path assetsOverride;
    fs::path privateConfigured;
    fs::path assetsConfigured;
    std::string prefOrganisation;
    std::string prefApplication;
    fs::path prefPath; // SDL's answer, asked once
    fs::path basePath; // the executable's folder, asked once
    bool prefAsked = false;
    bool baseAsked = false;
    // Holds just the last folder that failed, so a different failing folder is logged again.
    fs::path unusablePrivateDir; // could not be made; said once, though every file in it asks again
    // Asset paths already resolved, by folder and path asked for: the folder is the program's own
    // and does not change while it runs, and each check follows its links on the disk.
    std::mutex resolvedMutex;
    // Only accepted paths are stored; a refused one is checked and logged again at each request.
    std::unordered_map<std::string, fs::path> resolvedAssets;
};

FilesState& state() {
    // Built at the first call, so other static objects may use Files while they are being set up.
    static FilesState s;
    return s;
}

// Log lines show outside paths with their control characters escaped.
std::string printable(const std::string& text) {
    std::string out;
    // The unsigned type matters: as a signed char, a UTF-8 byte such as 0xc3 would be negative and
    // count as below 0x20. A newline comes out as the four characters \x0a.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool hasControlCharacters(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// True when path, after resolving links, lies inside root (root itself included).
bool isWithin(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    // weakly_canonical accepts a tail that does not exist yet, so a file about to be created can
    // be checked too. An error in either call counts as outside.
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    const fs::path realPath = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto r = realRoot.begin();
    auto p = realPath.begin();
    for (; r != realRoot.end(); ++r, ++p) {
        if (r->empty()) continue; // a trailing separator
        // Whole components are compared, not characters: /data/assets2/a.png is not inside
        // /data/assets, though the text begins the same.
        if (p == realPath.end() || *r != *p) return false;
    }
    return true;
}

bool writeAll(int fd, const std::string& content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            // A signal came before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write may take only part: if it accepts 4096 of 10000 bytes, the next round sends the
        // remaining 5904 from there.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the renames in a folder durable.
void syncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder, but open
    // needs a real name for it.
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAndSync(const fs::path& path, const std::string& content) {
    // O_TRUNC clears whatever an interrupted earlier write left under this name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, content);
    // The call stands before "&& ok" so that fsync and close still run after a failed write; the
    // other way round, the descriptor would stay open.
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

std::string errnoText() {
    return std::strerror(errno);
}

// Keeps the current file as the backup without a moment in which neither exists: a hard link
// renamed over the old backup, or a copy where links are not possible.
bool keepBackupOf(const fs::path& path) {
    const fs::path backup = Files::backupPathFor(path);
    // link does not replace an existing name while rename does, so the link is made as
    // "<path>.bak.tmp", after removing any leftover, and then moved over the old backup.
    const fs::path backupTemp = Files::tempPathFor(backup);
    ::unlink(backupTemp.c_str());
    // Afterwards path and backup are one file under two names. The backup keeps the old content
    // because the caller replaces path by a rename; writing into path in place would change both.
    if (::link(path.c_str(), backupTemp.c_str()) == 0) {
        if (::rename(backupTemp.c_str(), backup.c_str()) == 0) return true;
        ::unlink(backupTemp.c_str());
        return false;
    }
    const auto previous = Files::readFile(path);
    if (!previous) return false;
    if (!writeAndSync(backupTemp, *previous)) {
        ::unlink(backupTemp.c_str());
        return false;
    }
    if (::rename(backupTemp.c_str(), backup.c_str()) != 0) {
        ::unlink(backupTemp.c_str());
        return false;
    }
    return true;
}

} // namespace

fs::path Files::privateDir() {
    auto& s = state();
    fs::path dir;
    {
        std::lock_guard lock(s.mutex);
        if (!s.privateOverride.empty()) {
            dir = s.privateOverride;
        } else if (!s.privateConfigured.empty()) {
            dir = s.privateConfigured;
        } else {
            if (!s.prefAsked && !s.prefApplication.empty()) {
                // Set before the call, so a failure is also remembered and logged once; only new
                // preference names cause another try.
                s.prefAsked = true;
                if (char* pref = SDL_GetPrefPath(s.prefOrganisation.c_str(), s.prefApplication.c_str())) {
                    s.prefPath = pref;
                    SDL_free(pref);
                } else {
                    Log::error(TAG, std::string("no private storage folder: ") + SDL_GetError());
                }
            }
            // With the application name "demo" and no answer from SDL this gives "demo-data" in
            // the current folder, and without a name "app-data".
            const std::string local =
                (s.prefApplication.empty() ? std::string("app") : s.prefApplication) + "-data";
            dir = s.prefPath.empty() ? fs::current_path() / local : s.prefPath;
        }
    }
    // The first lock has ended here, so the disk work does not hold up other callers and the
    // mutex, which is not recursive, can be taken again below.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) {
            std::lock_guard lock(s.mutex);
            if (s.unusablePrivateDir != dir) {
                s.unusablePrivateDir = dir;
                Log::error(TAG,
                           "cannot create the private storage folder " + dir.string() + ": " + ec.message());
            }
        }
    }
    // Returned even when it could not be created; the caller notices when its read or write fails.
    return dir;
}

fs::path Files::assetsDir() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.assetsOverride.empty()) return s.assetsOverride;
    if (!s.assetsConfigured.empty()) return s.assetsConfigured;
    // The executable's folder cannot change during the run, so unlike the preferences folder this
    // answer is never asked for again.
    if (!s.baseAsked) {
        s.baseAsked = true;
        if (char* base = SDL_GetBasePath()) {
            s.basePath = base;
            SDL_free(base);
        } else {
            Log::error(TAG, std::string("cannot tell the executable's folder: ") + SDL_GetError());
        }
    }
    return (s.basePath.empty() ? fs::current_path() : s.basePath) / "assets";
}

void Files::setConfiguredDirs(fs::path privateDir, fs::path assetsDir) {
    std::lock_guard lock(state().mutex);
    state().privateConfigured = std::move(privateDir);
    state().assetsConfigured = std::move(assetsDir);
}

void Files::setPreferencesFolder(std::string organisation, std::string application) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Unchanged names keep the answer SDL already gave.
    if (s.prefOrganisation == organisation && s.prefApplication == application) return;
    s.prefOrganisation = std::move(organisation);
    s.prefApplication = std::move(application);
    // Asked again under the new names.
    s.prefAsked = false;
    // Without this, privateDir would go on using the old folder if SDL has no answer for the new
    // names.
    s.prefPath.clear();
}

void Files::setPrivateDir(fs::path dir) {
    std::lock_guard lock(state().mutex);
    state().privateOverride = std::move(dir);
}

void Files::setAssetsDir(fs::path dir) {
    std::lock_guard lock(state().mutex);
    state().assetsOverride = std::move(dir);
}

std::optional<fs::path> Files::resolveInside(const fs::path& root, const std::string& relative) {
    if (relative.empty() || hasControlCharacters(relative)) return std::nullopt;
    const fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    fs::path clean;
    for (const auto& part : rel) {
        // Refused wherever it stands, even in "a/../b", which would stay inside: once a is a link,
        // ".." no longer leads back to root.
        if (part == "..") return std::nullopt;
        // "a/./b/" becomes "a/b", while "." alone leaves nothing and is refused below, so root
        // itself is never the result.
        if (part.empty() || part == ".") continue;
        clean /= part;
    }
    if (clean.empty()) return std::nullopt;
    fs::path full = root / clean;
    // The parts look harmless by now, but a link below root may still lead out, which only the
    // disk can tell.
    if (!isWithin(root, full)) return std::nullopt;
    return full;
}

std::optional<fs::path> Files::privatePath(const std::string& name) {
    auto path = resolveInside(privateDir(), name);
    if (!path) Log::warning(TAG, "refused a private file name that leaves the storage: " + printable(name));
    return path;
}

std::optional<fs::path> Files::assetPath(const std::string& path) {
    constexpr std::size_t MAX_RESOLVED_KEPT = 8192;
    const fs::path root = assetsDir();
    auto& s = state();
    // The zero character marks where root ends. Without it, "/a" with "b/c" and "/ab" with "/c"
    // would share the key "/ab/c". With root in the key, a changed assets folder does not meet old
    // entries.
    const std::string key = root.string() + '\0' + path;
    {
        std::lock_guard lock(s.resolvedMutex);
        if (auto known = s.resolvedAssets.find(key); known != s.resolvedAssets.end()) return known->second;
    }
    static const std::string prefix = "/assets/";
    std::optional<fs::path> resolved;
    // Tested before the absolute case, since "/assets/a.png" also counts as absolute. Here it
    // means "a.png" under root.
    if (path.rfind(prefix, 0) == 0) {
        resolved = resolveInside(root, path.substr(prefix.size()));
    } else if (!path.empty() && fs::path(path).is_absolute()) {
        // A full path is accepted only when it already points into the assets folder.
        std::error_code ec;
        const fs::path realRoot = fs::weakly_canonical(root, ec);
        // Skipped after an error, because a successful second call would clear ec and hide it.
        const fs::path realPath = ec ? fs::path() : fs::weakly_canonical(fs::path(path), ec);
        // isWithin accepts root itself, so the last comparison keeps the folder from passing as an
        // asset.
        if (!ec && !hasControlCharacters(path) && isWithin(realRoot, realPath) && realPath != realRoot) {
            resolved = realPath;
        }
    } else {
        resolved = resolveInside(root, path);
    }
    if (!resolved) {
        Log::warning(TAG, "refused an asset path outside the assets folder: " + printable(path));
        return resolved;
    }
    std::lock_guard lock(s.resolvedMutex);
    // Bounds the memory by dropping everything at once; dropped paths are simply resolved again.
    if (s.resolvedAssets.size() >= MAX_RESOLVED_KEPT) s.resolvedAssets.clear();
    // If another thread stored the same key meanwhile, emplace leaves that entry as it is.
    s.resolvedAssets.emplace(key, *resolved);
    return resolved;
}

bool Files::writePrivate(const std::string& name, const std::string& content) {
    auto path = privatePath(name);
    if (!path) return false;
    return writeFileAtomic(*path, content);
}

std::optional<std::string> Files::readFile(const fs::path& path) {
    std::error_code ec;
    // Missing files and folders give nothing without a log line, so callers can probe for a file.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::warning(TAG, "cannot open " + path.string());
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // The check is on in, not on buffer: an empty file sets the fail bit of buffer because nothing
    // was inserted, yet it must read as an empty string.
    if (in.bad()) {
        Log::warning(TAG, "cannot read " + path.string());
        return std::nullopt;
    }
    return std::move(buffer).str();
}

bool Files::writeFileAtomic(const fs::path& path, const std::string& content, bool keepBackup) {
    std::error_code ec;
    const fs::path folder = path.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) fs::create_directories(folder, ec);

    // The temporary file lies in the same folder, as rename cannot move a file between file
    // systems.
    const fs::path temp = tempPathFor(path);
    if (!writeAndSync(temp, content)) {
        Log::error(TAG, "cannot write " + temp.string() + ": " + errnoText());
        ::unlink(temp.c_str());
        return false;
    }
    if (keepBackup && fs::is_regular_file(path, ec)) {
        // Runs only once the new content is on disk, so a failed write leaves the old backup
        // alone. A failed backup is logged but does not stop the save.
        if (!keepBackupOf(path)) Log::warning(TAG, "cannot keep a backup of " + path.string());
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::error(TAG, "cannot replace " + path.string() + ": " + errnoText());
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

fs::path Files::tempPathFor(const fs::path& path) {
    // Appended rather than swapped for the extension, so "a.json" and "a.txt" get different
    // temporary names.
    return fs::path(path.string() + ".tmp");
}

fs::path Files::backupPathFor(const fs::path& path) {
    return fs::path(path.string() + ".bak");
}

} // namespace platform
