# The two commands that set up a fresh Debian 12 machine:
#   make run   installs what is missing, builds, starts the calculator
#   make test  installs what is missing, builds, runs every test
BUILD ?= build
JOBS ?= $(shell nproc)

SANITIZE_BUILD ?= build-sanitize
WINDOWS_BUILD ?= build-windows
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build run test test-sanitize fuzz bench package clean windows windows-test

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo; \
	fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/bin/vexilo

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory windows-test

# The Windows programs, cross-built with mingw-w64 in $(WINDOWS_BUILD) (the
# native build's resource and help compilers make their sources): the code
# of the native build's -O2, without debugging information, which would
# make each statically linked test program some 60 MB.
windows: build
	@if [ ! -f $(WINDOWS_BUILD)/build.ninja ]; then \
	  cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" \
	    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DVEXILO_QT=OFF -DVEXILO_HARDEN=OFF \
	    -DVEXILO_HOST_TOOLS=$(abspath $(BUILD))/tools; \
	fi
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The Windows build's tests, under a Wine and an Xvfb of their own.
windows-test: windows
	bash tests/windows/wine-session.sh sh -c 'cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)'

# The test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: every test but the setup scripts' runs under
# valgrind, which cannot run instrumented programs.
test-sanitize: deps
	@if [ ! -f $(SANITIZE_BUILD)/build.ninja ]; then \
	  cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEXILO_SANITIZE=ON; \
	fi
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS, one after the other, growing its
# corpus in $(FUZZ_BUILD)/corpus/NAME from the seeds in tests/fuzz/corpus/NAME.
# A target's dictionary (tests/fuzz/NAME.dict) and extra options
# (tests/fuzz/NAME.options, such as -max_len) are used when present.
fuzz:
	@bash scripts/install-deps.sh fuzz
	@if [ ! -f $(FUZZ_BUILD)/build.ninja ]; then \
	  CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DVEXILO_FUZZ=ON -DVEXILO_QT=OFF -DVEXILO_WERROR=OFF; \
	fi
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@set -e; for f in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	  name=$$(basename $$f | sed 's/^fuzz_//'); \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name for $(FUZZ_SECONDS) s"; \
	  extra=""; \
	  if [ -f tests/fuzz/$$name.dict ]; then extra="-dict=tests/fuzz/$$name.dict"; fi; \
	  if [ -f tests/fuzz/$$name.options ]; then extra="$$extra $$(cat tests/fuzz/$$name.options)"; fi; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $$extra \
	    $(FUZZ_BUILD)/corpus/$$name tests/fuzz/corpus/$$name; \
	done

bench: build
	./$(BUILD)/bin/vexilo-bench

# The Debian package of the calculator, built with CPack: $(BUILD)/vexilo_*.deb
package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
