#include "platform/audio/WavDuration.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

namespace platform {

namespace {
std::uint32_t le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
// head: the first bytes of the file; total: its whole size.
std::optional<TimeMs> durationOf(std::string_view bytes, std::uint64_t total) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return std::nullopt;
    std::uint32_t byteRate = 0;
    std::optional<std::uint64_t> dataSize;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        auto id = bytes.substr(at, 4);
        std::uint64_t size = le32(bytes, at + 4);
        std::size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size()) return std::nullopt;
            byteRate = le32(bytes, body + 8);
        } else if (id == "data") {
            // A writer that never came back to fill in the size leaves it too large: take what is there.
            dataSize = std::min<std::uint64_t>(size, total > body ? total - body : 0);
        }
        if (byteRate && dataSize) break;
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    if (!byteRate || !dataSize) return std::nullopt;
    return static_cast<TimeMs>(*dataSize * 1000 / byteRate);
}
} // namespace

std::optional<TimeMs> wavDurationMs(std::string_view bytes) {
    return durationOf(bytes, bytes.size());
}

std::optional<TimeMs> wavDurationMs(const std::filesystem::path& file) {
    std::error_code ec;
    auto total = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The chunks before the samples are small; the data size is checked against the file size.
    std::string head(static_cast<std::size_t>(std::min<std::uintmax_t>(total, 64 * 1024)), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return durationOf(head, total);
}

} // namespace platform
