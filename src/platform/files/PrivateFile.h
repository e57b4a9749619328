#pragma once
// Reading the files the game keeps in its private storage: every file has a size cap and its JSON a
// depth limit, so that a broken, huge or deeply nested file costs little memory and reads as a failure.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// What reading one file gave.
struct FileRead {
    enum class Status {
        Read,     // bytes holds the whole file
        Missing,  // there is no file of that name
        TooLarge, // the file is over the cap; bytes holds its first cap bytes
        Failed,   // something else stands there, or it could not be read (problem says why)
    };
    Status status = Status::Missing;
    std::string bytes;
    std::string problem; // a few words for the caller's log line ("larger than 2097152 bytes")

    bool ok() const { return status == Status::Read; }
};

// What reading or parsing JSON gave.
struct JsonRead {
    enum class Status { Read, Missing, Failed };
    Status status = Status::Missing;
    nlohmann::json value; // Read only
    std::string problem;  // Failed only, as above

    bool ok() const { return status == Status::Read; }
};

class PrivateFile {
public:
    // Caps far above anything the game writes itself (a store of every level holds a few KB).
    static constexpr std::size_t STORE_CAP = 2 * 1024 * 1024; // a local key-value store
    static constexpr std::size_t RECORDS_CAP = 1024 * 1024;   // scheduled reminders, usage statistics
    static constexpr std::size_t SETTINGS_CAP = 64 * 1024;    // the settings file
    // Deeper JSON is refused before it is parsed: the parser's memory grows with nesting about
    // eighty times faster than the text.
    static constexpr int MAX_DEPTH = 64;

    // At most cap bytes of the file; never throws (running out of memory is a failure like any other).
    static FileRead read(const std::filesystem::path& path, std::size_t cap);
    // The text as JSON; never throws.
    static JsonRead parseJson(std::string_view text);
    // read, then parseJson; a file over the cap fails.
    static JsonRead readJson(const std::filesystem::path& path, std::size_t cap);

    // The same by name inside the private storage; a name that would leave it reads as missing (the
    // refusal is logged where the name is resolved).
    static FileRead readPrivate(const std::string& name, std::size_t cap);
    static JsonRead readPrivateJson(const std::string& name, std::size_t cap);
};

} // namespace platform
