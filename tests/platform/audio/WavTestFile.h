#pragma once
// Writes small PCM WAV files for the audio tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform::test {

inline void putLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A mono 16-bit WAV of a quiet square wave, durationMs long at the given rate.
inline std::string wavBytes(int durationMs, int rate = 8000) {
    const std::uint32_t frames = static_cast<std::uint32_t>(static_cast<long long>(rate) * durationMs / 1000);
    const std::uint32_t dataSize = frames * 2;
    std::string out = "RIFF";
    putLe(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2); // PCM
    putLe(out, 1, 2); // mono
    putLe(out, static_cast<std::uint32_t>(rate), 4);
    putLe(out, static_cast<std::uint32_t>(rate) * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, dataSize, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        putLe(out, (i / 20) % 2 ? 0x0400 : 0xfc00, 2);
    return out;
}

inline std::filesystem::path writeWav(const std::filesystem::path& file, int durationMs, int rate = 8000) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << wavBytes(durationMs, rate);
    return file;
}

} // namespace platform::test
