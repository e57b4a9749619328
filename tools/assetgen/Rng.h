#pragma once
// A small seeded generator so that every picture and sound comes out the same on every machine.

#include <cstdint>
#include <string>

namespace assetgen {

class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) { next(); }
    uint32_t next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return static_cast<uint32_t>((m_state * 0x2545F4914F6CDD1Dull) >> 32);
    }
    double uniform() { return next() / 4294967296.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int integer(int lo, int hiInclusive) { return lo + static_cast<int>(next() % (hiInclusive - lo + 1)); }

    static uint64_t hash(const std::string& s) {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : s)
            h = (h ^ c) * 1099511628211ull;
        return h;
    }

private:
    uint64_t m_state;
};

} // namespace assetgen
