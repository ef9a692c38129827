# The front door: make play, make test, make install PREFIX=..., make bench, make fuzz.
BUILD      ?= build
PREFIX     ?= /usr/local
SECONDS    ?= 60
TEST_FUZZ_SECONDS ?= 20
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
PACKAGES   := cmake ninja-build g++ clang pkg-config libgtest-dev libbenchmark-dev libvterm-dev \
              libclang-rt-14-dev valgrind strace dpkg-dev
SUDO       := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: play test deps release debug asan install package bench fuzz clean

play: release
	@$(BUILD)/release/src/blikotary

# Installs only what is missing, so a machine that has everything stays offline.
deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null \
	    | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing: $$missing"; \
	    $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi

release: deps
	@cmake -S . -B $(BUILD)/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DBLIKOTARY_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)/release --target blikotary

debug: deps
	@cmake -S . -B $(BUILD)/debug $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLIKOTARY_WERROR=ON >/dev/null
	@cmake --build $(BUILD)/debug -j $(JOBS)

asan: deps
	@cmake -S . -B $(BUILD)/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DBLIKOTARY_WERROR=ON \
	    -DBLIKOTARY_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD)/asan -j $(JOBS)

# Every test of both configurations, then each fuzzer for a short while so that
# a regression the fuzzers know how to find fails the run.
test: debug asan
	@cd $(BUILD)/debug && ctest --output-on-failure -j $(JOBS)
	@cd $(BUILD)/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz SECONDS=$(TEST_FUZZ_SECONDS)

install: release
	@cmake --install $(BUILD)/release --prefix $(PREFIX)

package: release
	@cd $(BUILD)/release && cpack -G DEB
	@ls $(BUILD)/release/*.deb

bench: deps
	@cmake -S . -B $(BUILD)/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DBLIKOTARY_TESTS=OFF \
	    -DBLIKOTARY_BENCH=ON >/dev/null
	@cmake --build $(BUILD)/release --target run_benchmarks

fuzz: deps
	@cmake -S . -B $(BUILD)/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DBLIKOTARY_FUZZ=ON -DBLIKOTARY_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)/fuzz --target fuzzers
	@fuzz/run_fuzzers.sh $(BUILD)/fuzz $(SECONDS)

clean:
	rm -rf $(BUILD)
