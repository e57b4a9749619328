/*
 * Reads a file up to a size cap and parses JSON up to a nesting limit, reporting every outcome as
 * a status instead of an exception. The by-name methods resolve the name through Files and pass
 * the path on; readJson hands the bytes to parseJson only when the whole file was read. No state
 * is kept between calls.
 */
#include "platform/files/PrivateFile.h"

#include "platform/files/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The step for reading on when a file turns out longer than fstat said.
constexpr std::size_t CHUNK = 64 * 1024;

FileRead failed(FileRead::Status status, std::string problem) {
    FileRead result;
    result.status = status;
    result.problem = std::move(problem);
    return result;
}

JsonRead failedJson(std::string problem) {
    JsonRead result;
    result.status = JsonRead::Status::Failed;
    result.problem = std::move(problem);
    return result;
}

// Closes the descriptor on every way out of read, also when an allocation throws. A copy would
// close it twice, so it stays a local of one function.
struct ClosingFd {
    int fd;
    ~ClosingFd() { ::close(fd); }
};

// Whether brackets outside strings nest deeper than limit. Exact for JSON; for broken text it sees at
// least the depth the parser reaches before it gives up.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so the quote in "a\"[" does not end
            // the string and the bracket is not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Exactly limit levels pass: with a limit of 2, "[[" is accepted and the third "["
            // returns true.
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

FileRead readOpen(int fd, std::size_t cap) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return failed(FileRead::Status::Failed, std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return failed(FileRead::Status::Failed, "is a folder, not a file");
    // Pipes and devices are turned away before any read; they have no fixed size and might never
    // end.
    if (!S_ISREG(info.st_mode)) return failed(FileRead::Status::Failed, "is not a plain file");

    FileRead result;
    const auto size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    // Reading one byte past the cap tells a file over it (also one that grew since fstat).
    const std::size_t expected = std::min(size, cap) + 1;
    result.bytes.reserve(expected);
    while (result.bytes.size() <= cap) {
        const std::size_t have = result.bytes.size();
        // For the 40-byte file the first read asks for 41 and gets 40; the second asks for 1, gets
        // 0 and ends the loop. Since have is at most cap here, want is at least 1, so a result of
        // 0 does mean the end of the file.
        const std::size_t want = std::min(cap + 1 - have, have < expected ? expected - have : CHUNK);
        result.bytes.resize(have + want);
        const ssize_t n = ::read(fd, result.bytes.data() + have, want);
        // Cuts off the part read did not fill; an error counts as nothing read, so a retry starts
        // at the same place.
        result.bytes.resize(have + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(FileRead::Status::Failed, std::string("cannot be read: ") + std::strerror(errno));
        }
        if (n == 0) break;
    }
    if (result.bytes.size() > cap) {
        // The extra byte served only to show the excess; the caller gets exactly cap bytes.
        result.bytes.resize(cap);
        result.status = FileRead::Status::TooLarge;
        result.problem = "is larger than " + std::to_string(cap) + " bytes";
        return result;
    }
    result.status = FileRead::Status::Read;
    return result;
}

} // namespace

FileRead PrivateFile::read(const fs::path& path, std::size_t cap) {
    try {
        // Not blocking: a pipe in the file's place must not stop the game.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            // A missing folder on the way means a missing file too.
            if (errno == ENOENT || errno == ENOTDIR) return FileRead{};
            return failed(FileRead::Status::Failed, std::string("cannot be opened: ") + std::strerror(errno));
        }
        ClosingFd closing{fd};
        return readOpen(fd, cap);
    } catch (const std::bad_alloc&) {
        // The reserve and resize calls in readOpen can throw this with a large cap.
        return failed(FileRead::Status::Failed, "cannot be read in the memory left");
    }
}

JsonRead PrivateFile::parseJson(std::string_view text) {
    // Must come before the parse, whose memory use it limits.
    if (nestsDeeperThan(text, MAX_DEPTH))
        return failedJson("nests deeper than " + std::to_string(MAX_DEPTH) + " levels");
    try {
        auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        // With exceptions turned off, bad text, including empty text, gives a discarded value. The
        // text "null" is valid and reads as a null value.
        if (value.is_discarded()) return failedJson("is not JSON");
        JsonRead result;
        result.status = JsonRead::Status::Read;
        result.value = std::move(value);
        return result;
    } catch (const std::bad_alloc&) {
        return failedJson("cannot be parsed in the memory left");
    } catch (const std::exception&) {
        return failedJson("is not JSON");
    }
}

JsonRead PrivateFile::readJson(const fs::path& path, std::size_t cap) {
    FileRead file = read(path, cap);
    switch (file.status) {
    case FileRead::Status::Read:
        return parseJson(file.bytes);
    case FileRead::Status::Missing:
        // Kept apart from a failure, so the caller can tell a file not yet written from a broken
        // one.
        return JsonRead{};
    case FileRead::Status::TooLarge:
    // The first cap bytes of a too large file are not parsed; JsonRead has no such status, so it
    // becomes Failed with the problem text kept.
    case FileRead::Status::Failed:
        break;
    }
    return failedJson(std::move(file.problem));
}

FileRead PrivateFile::readPrivate(const std::string& name, std::size_t cap) {
    const auto path = Files::privatePath(name);
    // The default status is Missing, so a refused name looks like an absent file to the caller.
    if (!path) return FileRead{};
    return read(*path, cap);
}

JsonRead PrivateFile::readPrivateJson(const std::string& name, std::size_t cap) {
    const auto path = Files::privatePath(name);
    if (!path) return JsonRead{};
    return readJson(*path, cap);
}

} // namespace platform
