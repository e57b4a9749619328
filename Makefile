# Two commands do everything on a fresh Debian 12 machine: `make run` and `make test`.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps configure build run test bench sanitize clean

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
	@for b in $(BUILD)-bench/bench/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
	  LUMENFIND_ASSETS_DIR=$(BUILD)-bench/assets "$$b" || exit 1; \
	done

sanitize:
	@$(MAKE) test BUILD=$(BUILD)-asan BUILD_TYPE=Debug CMAKE_ARGS="-DLUMENFIND_SANITIZE=ON $(CMAKE_ARGS)"

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-bench
