# Front door of the project: `make test`, `make bench`, `make demo`.
JOBS    ?= $(shell nproc)
BUILD   ?= build
ASAN    ?= build-asan
TSAN    ?= build-tsan
FUZZ    ?= build-fuzz
# Seconds of fuzzing per target in test-fuzz; the targets run side by side.
FUZZ_SECONDS ?= 20
CMAKE_FLAGS ?=
# Our own builds treat warnings as errors; a plain configure does not.
PET_FLAGS := -DPET_WERROR=ON $(CMAKE_FLAGS)

.PHONY: all deps configure build format-check test test-plain test-asan test-tsan test-fuzz bench demo clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(PET_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test-plain: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure

test-asan: deps
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPET_SANITIZE=ON $(PET_FLAGS) >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest -j $(JOBS) --output-on-failure -LE no-sanitize

test-tsan: deps
	@cmake -S . -B $(TSAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPET_TSAN=ON $(PET_FLAGS) >/dev/null
	@cmake --build $(TSAN) -j $(JOBS)
	cd $(TSAN) && TSAN_OPTIONS=halt_on_error=1 ctest -j $(JOBS) --output-on-failure -L tsan

# The whole tree built with clang, instrumented for libFuzzer, ASan and UBSan; then every fuzz target
# on its corpus for FUZZ_SECONDS (tests/fuzz/README.md).
test-fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPET_FUZZ=ON \
		-DPET_FUZZ_SECONDS=$(FUZZ_SECONDS) $(PET_FLAGS) >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS)
	cd $(FUZZ) && ctest -j $(JOBS) --output-on-failure -L fuzz

# Every C++ file in the layout of .clang-format.
format-check: deps
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# The layout, every test, then the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
# then the tests labelled "tsan" under ThreadSanitizer, then the fuzz targets.
test: format-check test-plain test-asan test-tsan test-fuzz

bench: build
	@for b in $$(find $(BUILD)/bench -maxdepth 3 -type f -name 'bench_*' -perm -u+x 2>/dev/null | sort); do \
		echo "== $$b"; $$b || exit 1; done

# petview on the sample data: built on its own against an installed copy of the library, run in a
# window when a display exists, else headless; it says where its screenshots are.
demo: build
	@cmake --install $(BUILD) --prefix $(abspath $(BUILD))/sdk >/dev/null
	@cmake -S demo -B $(BUILD)/petview -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=$(abspath $(BUILD))/sdk >/dev/null
	@cmake --build $(BUILD)/petview -j $(JOBS) >/dev/null
	@$(BUILD)/tools/makedata/makedata $(BUILD)/demo-data
	@$(BUILD)/petview/petview --data $(BUILD)/demo-data --out $(abspath $(BUILD))/demo-shots

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) $(FUZZ)
