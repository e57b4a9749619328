// WAV headers of the sound files.
#include "platform/audio/WavDuration.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)platform::wavDurationMs(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
