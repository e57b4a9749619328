#pragma once
// Where the benchmarks find the game's generated assets: $LUMENFIND_ASSETS_DIR, else the build's
// assets folder, one folder above the benchmark programs.

#include <cstdlib>
#include <filesystem>

namespace bench {

// The folder the program at `argv0` runs from, however it was started ("./bench_x" included).
inline std::filesystem::path programDir(const char* argv0) {
    return std::filesystem::absolute(argv0).lexically_normal().parent_path();
}

inline std::filesystem::path assetsDir(const char* argv0) {
    const char* assets = std::getenv("LUMENFIND_ASSETS_DIR");
    return assets ? std::filesystem::path(assets) : programDir(argv0).parent_path() / "assets";
}

} // namespace bench
