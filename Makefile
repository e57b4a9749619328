# Two commands do everything on a fresh Debian 12 machine: `make run` and `make test`.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
# Seconds each fuzz program runs in `make fuzz`.
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build run test bench sanitize run-sanitized fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@LUMENFIND_ASSETS_DIR=$${LUMENFIND_ASSETS_DIR:-$(BUILD)/assets} $(BUILD)/lumenfind

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: deps
	@cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMENFIND_BENCH=ON -DLUMENFIND_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@# With a display the start-up benchmark times real windows (software and accelerated renderers).
	@[ -n "$$DISPLAY" ] || export SDL_VIDEODRIVER=dummy; \
	for b in $(BUILD)-bench/bench/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  SDL_AUDIODRIVER=dummy LUMENFIND_ASSETS_DIR=$(BUILD)-bench/assets "$$b" || exit 1; \
	done

# Leaks that system libraries keep until exit (session bus, GL driver) are not the game's.
LSAN_SUPP = suppressions=$(CURDIR)/scripts/lsan.supp

sanitize:
	@LSAN_OPTIONS=$(LSAN_SUPP) $(MAKE) test BUILD=$(BUILD)-asan BUILD_TYPE=Debug \
	  CMAKE_ARGS="-DLUMENFIND_SANITIZE=ON $(CMAKE_ARGS)"

# The game itself built with the sanitizers; it exits 0 when the project leaks nothing. Mesa unloads
# its GL driver before the leak check, which then can neither name nor suppress what the driver
# kept; loaded from the start (one file serves every Mesa driver) it stays.
MESA_DRI := $(firstword $(wildcard /usr/lib/$(shell gcc -print-multiarch 2>/dev/null)/dri/swrast_dri.so))

run-sanitized:
	@$(MAKE) build BUILD=$(BUILD)-asan BUILD_TYPE=Debug CMAKE_ARGS="-DLUMENFIND_SANITIZE=ON $(CMAKE_ARGS)"
	@LD_PRELOAD=$(MESA_DRI) ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1 LSAN_OPTIONS=$(LSAN_SUPP) \
	  LUMENFIND_ASSETS_DIR=$${LUMENFIND_ASSETS_DIR:-$(BUILD)-asan/assets} $(BUILD)-asan/lumenfind

# The libFuzzer programs of fuzz/ (clang, ASan + UBSan with float-cast-overflow), each run for
# FUZZ_SECONDS over seeds from the real assets; a fault stops with its input in $(BUILD)-fuzz/crashes.
# Assertions stay on: outside input must never reach one.
fuzz: deps
	@cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DLUMENFIND_FUZZ=ON -DLUMENFIND_TESTS=OFF -DLUMENFIND_ASSERTIONS=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=$(LSAN_SUPP) UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  bash fuzz/run.sh $(BUILD)-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-bench $(BUILD)-fuzz
