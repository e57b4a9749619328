#pragma once
// Reads the length of a PCM WAV file from its header, for backends that never decode it.

#include "platform/timing/Clock.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// Nothing when the file is missing or is not a RIFF/WAVE file with "fmt " and "data" chunks.
std::optional<TimeMs> wavDurationMs(const std::filesystem::path& file);
std::optional<TimeMs> wavDurationMs(std::string_view bytes);

} // namespace platform
