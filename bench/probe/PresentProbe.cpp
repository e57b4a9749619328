// Loaded ahead of SDL (LD_PRELOAD) into the programs the start-up benchmark times: after each
// SDL_RenderPresent it writes the monotonic time in nanoseconds, 8 bytes, to the file descriptor
// named by LUMENFIND_BENCH_PRESENT_FD. Neither program is changed for it.

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static const int fd = [] {
        const char* text = std::getenv("LUMENFIND_BENCH_PRESENT_FD");
        return text ? std::atoi(text) : -1;
    }();
    next(renderer);
    if (fd < 0) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ns = std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    if (write(fd, &ns, sizeof ns) != sizeof ns) return; // the reader went away: nothing to tell
}
