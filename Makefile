# The front door: make play, make test, make install PREFIX=..., make uninstall,
# make package, make bench, make fuzz, make web, make serve PORT=...,
# make web-test, make screenshot.
BUILD      ?= build
PREFIX     ?= /usr/local
DESTDIR    ?=
SECONDS    ?= 60
TEST_FUZZ_SECONDS ?= 20
JOBS       ?= $(shell nproc)
PORT       ?= 8080
# -Werror for the web edition too; make test turns it on.
WEB_WERROR ?= OFF
CMAKE_GEN  := -G Ninja

# What each use needs from Debian, installed when missing (apt-get, through
# sudo when not root): the game needs only a compiler and CMake; the tests, the
# fuzzers, the benchmarks and the package each add theirs.
GAME_PACKAGES    := cmake ninja-build g++
TEST_PACKAGES    := pkg-config libgtest-dev libvterm-dev libmpfr-dev valgrind strace \
                    openssh-server openssh-client
FUZZ_PACKAGES    := clang libclang-rt-14-dev
BENCH_PACKAGES   := pkg-config libbenchmark-dev libvterm-dev valgrind
PACKAGE_PACKAGES := dpkg-dev file lintian
# Debian's Emscripten brings its system libraries prebuilt, and python3 (which
# make serve uses) with it.
WEB_PACKAGES     := cmake ninja-build emscripten
# The browser tests, the web budgets and the screenshot drive Debian's
# Chromium from node.
WEB_TEST_PACKAGES := nodejs chromium
INSTALL_PACKAGES := scripts/install_packages.sh
WEB_TESTS        := src/web/tests
SITE             := $(abspath $(BUILD))/web/site
EMSCRIPTEN_TOOLCHAIN := /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

.PHONY: play test test-packages release debug asan install uninstall package bench fuzzers fuzz \
        web serve web-test-packages web-test-debian web-test screenshot clean

play: release
	@$(BUILD)/release/src/blikotary

release:
	@$(INSTALL_PACKAGES) "building the game" $(GAME_PACKAGES)
	@cmake -S . -B $(BUILD)/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD)/release

# The tests' two configurations. The debug one also builds the long round trip,
# so that it keeps compiling, and runs the shared code's tests once more on the
# software extended format.
debug:
	@$(INSTALL_PACKAGES) "the tests" $(GAME_PACKAGES) $(TEST_PACKAGES)
	@cmake -S . -B $(BUILD)/debug $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLIKOTARY_WERROR=ON \
	    -DBLIKOTARY_TESTS=ON -DBLIKOTARY_LONG_TESTS=ON -DBLIKOTARY_SOFT_EXTENDED_TESTS=ON >/dev/null
	@cmake --build $(BUILD)/debug -j $(JOBS)

asan:
	@$(INSTALL_PACKAGES) "the tests" $(GAME_PACKAGES) $(TEST_PACKAGES)
	@cmake -S . -B $(BUILD)/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DBLIKOTARY_WERROR=ON \
	    -DBLIKOTARY_SANITIZE=ON -DBLIKOTARY_TESTS=ON >/dev/null
	@cmake --build $(BUILD)/asan -j $(JOBS)

# Every test of both configurations, then each fuzzer for a short while so that
# a regression the fuzzers know how to find fails the run; the last line sums up.
test:
	@MAKE="$(MAKE)" BUILD="$(BUILD)" JOBS="$(JOBS)" FUZZ_SECONDS="$(TEST_FUZZ_SECONDS)" \
	    scripts/run_tests.sh

test-packages:
	@$(INSTALL_PACKAGES) "make test" $(GAME_PACKAGES) $(TEST_PACKAGES) $(FUZZ_PACKAGES) \
	    $(WEB_PACKAGES)

install: release
	@DESTDIR="$(DESTDIR)" scripts/install.sh $(BUILD)/release $(PREFIX)

uninstall:
	@scripts/uninstall.sh $(BUILD)/release

package: release
	@$(INSTALL_PACKAGES) "the package" $(PACKAGE_PACKAGES)
	@rm -f $(BUILD)/release/blikotary_*.deb
	@cd $(BUILD)/release && cpack -G DEB >/dev/null
	@deb=$$(ls $(BUILD)/release/blikotary_*.deb) && echo "$$deb" && lintian --fail-on error,warning "$$deb"

# The terminal edition's benchmarks, then the page's budgets, which run even
# when a budget of the terminal's failed, so that one run reports them all.
bench:
	@$(INSTALL_PACKAGES) "the benchmarks" $(GAME_PACKAGES) $(BENCH_PACKAGES)
	@cmake -S . -B $(BUILD)/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DBLIKOTARY_BENCH=ON >/dev/null
	@terminal=0; cmake --build $(BUILD)/bench --target run_benchmarks || terminal=1; \
	    $(MAKE) --no-print-directory web web-test-packages && \
	    BLIKOTARY_SITE=$(SITE) node bench/web_budgets.mjs && exit $$terminal

fuzzers:
	@$(INSTALL_PACKAGES) "the fuzzers" $(GAME_PACKAGES) $(FUZZ_PACKAGES)
	@cmake -S . -B $(BUILD)/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DBLIKOTARY_FUZZ=ON >/dev/null
	@cmake --build $(BUILD)/fuzz --target fuzzers

fuzz: fuzzers
	@fuzz/run_fuzzers.sh $(BUILD)/fuzz $(SECONDS)

# The page: the same game compiled to WebAssembly, in $(BUILD)/web/site, a
# folder any static web server can serve. Emscripten's linker finds its
# JavaScript parser (acorn) only through NODE_PATH.
web: export NODE_PATH := /usr/share/nodejs
web:
	@$(INSTALL_PACKAGES) "the web edition" $(WEB_PACKAGES)
	@cmake -S . -B $(BUILD)/web $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_TOOLCHAIN) -DBLIKOTARY_WERROR=$(WEB_WERROR) >/dev/null
	@cmake --build $(BUILD)/web

serve: web
	@echo "The page: http://127.0.0.1:$(PORT)/ (Ctrl-C stops the server)"
	@python3 -m http.server --bind 127.0.0.1 --directory $(BUILD)/web/site $(PORT)

# The node packages of the browser tests, exactly as the committed lock file
# has them, installed again whenever it changes. Debian's node comes without
# npm, which is a package of its own there.
web-test-packages: $(WEB_TESTS)/node_modules/.package-lock.json

$(WEB_TESTS)/node_modules/.package-lock.json: $(WEB_TESTS)/package-lock.json | web-test-debian
	@cd $(WEB_TESTS) && npm ci --no-audit --no-fund --loglevel=error

web-test-debian:
	@$(INSTALL_PACKAGES) "the browser tests" $(WEB_TEST_PACKAGES)
	@command -v npm >/dev/null || $(INSTALL_PACKAGES) "the browser tests" npm

# The page's tests in headless Chromium, on the page make web builds.
web-test: web web-test-packages
	@cd $(WEB_TESTS) && BLIKOTARY_SITE=$(SITE) node --test

# doc/screenshot.png: the page in the middle of the sample game.
screenshot: web web-test-packages
	@BLIKOTARY_SITE=$(SITE) node $(WEB_TESTS)/screenshot.mjs

clean:
	rm -rf $(BUILD)
