#pragma once
// FNV-1a, for keys of drawings and pictures kept by what they hold (not for anything secret).

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform {

struct Fnv1a {
    std::uint64_t value = 1469598103934665603ull;

    void byte(unsigned char b) { value = (value ^ b) * 1099511628211ull; }
    // Eight bytes in one step (a quicker hash over large buffers, still stable).
    void word(std::uint64_t w) { value = (value ^ w) * 1099511628211ull; }
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            byte(p[i]);
    }
    template <class T> void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
};

} // namespace platform
