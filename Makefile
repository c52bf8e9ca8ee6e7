BUILD ?= build
JOBS ?= $(shell nproc)
TEST_ENV = TZ=UTC LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen NO_PROXY='*' no_proxy='*'
# WERROR=1 makes every compiler warning an error (CI builds so, since the tree has none); without it a
# warning from another compiler does not stop a user's build. Passed on every configure, so that
# a build folder configured with it loses it again on the next make without it.
WERROR ?=
CMAKE_WERROR = -DCMAKE_COMPILE_WARNING_AS_ERROR=$(if $(filter 1,$(WERROR)),ON,OFF)

.PHONY: deps configure build test run bench translations clang tsan asan format clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && $(TEST_ENV) ctest --output-on-failure -j $(JOBS)

# Builds the program and only what it needs (no tests, no benchmarks), then starts it; ARGS go
# to it (make run ARGS="-exit").
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target hourvane
	@$(BUILD)/app/hourvane $(ARGS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Rewrites the shipped English translation files (resources/trans) from the texts the program
# registers; a file whose texts did not change is left as it is.
translations: configure
	@cmake --build $(BUILD) -j $(JOBS) --target make_translations
	@$(TEST_ENV) $(BUILD)/tests/make_translations resources/trans

# The whole tree (program, tests, benchmarks) compiled with clang, without optimising: CI runs it after
# the tests so that code only g++ accepts is caught.
clang: deps
	@cmake -S . -B build-clang -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG=-O0 $(CMAKE_WERROR) >/dev/null
	@cmake --build build-clang -j $(JOBS)

# The thread and lock code (platform and base layers) under ThreadSanitizer; not part of CI.
# The Qt layers are left out: the Qt libraries are not built for the sanitizer.
tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHV_TSAN=ON $(CMAKE_WERROR) >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target test_platform test_base
	@cd build-tsan && $(TEST_ENV) ./tests/test_platform && $(TEST_ENV) ./tests/test_base

# Every test program under AddressSanitizer, LeakSanitizer and UBSan, one after the other, stopping
# at the first report, and the program built the same way (build-asan/app/hourvane); `make asan-run`
# starts it with the same options to be walked by hand (ARGS go to it). Not part of CI. The Qt
# libraries are not instrumented, so freed memory is filled: a use after free inside them then
# crashes with a report instead of reading what was left there. Leaks wholly inside system
# libraries are listed, with their reasons, in scripts/lsan.supp.
ASAN_TESTS = test_platform test_base test_gui test_app
ASAN_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:max_free_fill_size=4096:free_fill_byte=190 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
.PHONY: asan-configure asan-run
asan-configure: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHV_ASAN=ON $(CMAKE_WERROR) >/dev/null

asan: asan-configure
	@cmake --build build-asan -j $(JOBS) --target $(ASAN_TESTS) hourvane
	@cd build-asan && for t in $(ASAN_TESTS); do echo "== $$t"; $(TEST_ENV) $(ASAN_ENV) ./tests/$$t --gtest_brief=1 || exit 1; done

asan-run: asan-configure
	@cmake --build build-asan -j $(JOBS) --target hourvane
	@$(ASAN_ENV) build-asan/app/hourvane $(ARGS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) build-ci build-clang build-tsan build-asan
