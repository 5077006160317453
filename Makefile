# Thin wrappers: every target does its own set-up on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# ON in CI: a warning fails the build.
WERROR ?= OFF

.PHONY: setup configure build test play bench soak asan clean

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DOSTREL_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

play: build
	@$(BUILD)/ostrel $(ARGS)

bench: build
	@test -x $(BUILD)/ostrel_bench || { echo "bench: not built; Google Benchmark is missing (run scripts/setup.sh)" >&2; exit 1; }
	@$(BUILD)/ostrel_bench $(ARGS)

# Long random play, not part of `test`: SEED (one or more, default a few fixed ones) for
# MINUTES virtual minutes (default 60) from every start the suite's random play uses.
soak: build
	@test -x $(BUILD)/ostrel_soak || { echo "soak: not built; GoogleTest is missing (run scripts/setup.sh)" >&2; exit 1; }
	@$(BUILD)/ostrel_soak $(foreach s,$(SEED),--seed $(s)) $(if $(MINUTES),--minutes $(MINUTES))

asan:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DOSTREL_SANITIZE=ON -DOSTREL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug"

clean:
	rm -rf build build-asan
