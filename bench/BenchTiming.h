#pragma once
// The benchmarks' timing: medians, milliseconds per frame, and the interleaved comparison of the game's
// side with the bare side.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Milliseconds per frame of `frames` frames.
inline double timeFrames(const std::function<void()>& frame, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           frames;
}

struct Comparison {
    double treeMs = 0, bareMs = 0, ratio = 0;
};

// The two sides in 15 interleaved repetitions of about 50 ms each (the machine may be busy with other
// work: each ratio is taken from neighbouring runs); prints and answers the medians.
inline Comparison compare(const char* name, const std::function<void()>& tree,
                          const std::function<void()>& bare) {
    tree();
    bare();
    const int frames = std::clamp(int(50.0 / std::max(timeFrames(tree, 3), 0.01)), 3, 2000);
    std::vector<double> treeMs, bareMs, ratios;
    for (int rep = 0; rep < 15; ++rep) {
        treeMs.push_back(timeFrames(tree, frames));
        bareMs.push_back(timeFrames(bare, frames));
        ratios.push_back(treeMs.back() / bareMs.back());
    }
    Comparison c{median(treeMs), median(bareMs), median(ratios)};
    std::printf("%-34s tree %7.3f ms  bare %7.3f ms  ratio median %.3f (%.3f .. %.3f)\n", name, c.treeMs,
                c.bareMs, c.ratio, *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    return c;
}

} // namespace bench
