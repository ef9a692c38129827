# The front door: make play, make check, make test, make install PREFIX=..., make uninstall,
# make package, make bench, make fuzz, make web, make serve HOST=... PORT=...,
# make web-test ENGINES=..., make screenshot, make dist, make icons; make release, make package
# and make cross
# take ARCH=arm64, armhf, i386, riscv64 or s390x for another machine.
BUILD      ?= build
PREFIX     ?= /usr/local
DESTDIR    ?=
FUZZ_SECONDS ?= 60
TEST_FUZZ_SECONDS ?= 20
JOBS       ?= $(shell nproc)
PORT       ?= 8080
# make serve's address; another one (0.0.0.0, the machine's own) lets a phone
# on the same network play.
HOST       ?= 127.0.0.1
# -Werror for the web edition too; make test turns it on.
WEB_WERROR ?= OFF
CMAKE_GEN  := -G Ninja

# What each use needs from Debian, installed when missing (apt-get, through
# sudo when not root): the game needs only a compiler and CMake; the tests, the
# fuzzers, the benchmarks and the package each add theirs.
GAME_PACKAGES    := cmake ninja-build g++
# The package's tests build it (dpkg-dev) and validate its software centre
# entry; clang-format holds the sources to the tree's format.
TEST_PACKAGES    := pkg-config libgtest-dev libvterm-dev libmpfr-dev valgrind strace \
                    openssh-server openssh-client haproxy iproute2 dpkg-dev file \
                    desktop-file-utils appstream clang-format
FUZZ_PACKAGES    := clang libclang-rt-14-dev
BENCH_PACKAGES   := pkg-config libbenchmark-dev libvterm-dev valgrind
PACKAGE_PACKAGES := dpkg-dev file lintian
# Debian's Emscripten brings its system libraries prebuilt, and node (which
# make serve and the single-file page use) with it; terser minifies the script.
WEB_PACKAGES     := cmake ninja-build emscripten node-terser
# The browser tests drive Debian's Chromium, Firefox ESR and WebKitGTK (its
# MiniBrowser, through WebKitWebDriver) from node; Firefox and WebKit run on a
# desktop of the tests' own: an X server (Xvfb), xdotool for keys typed ahead,
# a session bus and AT-SPI, read from python, for a screen reader's view. The
# web budgets and the screenshot use Chromium.
WEB_TEST_PACKAGES := nodejs chromium firefox-esr webkit2gtk-driver xvfb xdotool dbus \
                     at-spi2-core python3-pyatspi
# The engines make web-test plays the page in, one after the other.
ENGINES    ?= chromium firefox webkit
# The other machines: ARCH=arm64, armhf, i386, riscv64 or s390x builds for one
# of them with Debian's cross compiler and the toolchain file in
# cmake/toolchains; its tests run under qemu-user, with a GoogleTest built for
# it from Debian's sources.
ARCH       ?=
CROSS_ARCHES := arm64 armhf i386 riscv64 s390x
CROSS_TRIPLE_arm64   := aarch64-linux-gnu
CROSS_TRIPLE_armhf   := arm-linux-gnueabihf
CROSS_TRIPLE_i386    := i686-linux-gnu
CROSS_TRIPLE_riscv64 := riscv64-linux-gnu
CROSS_TRIPLE_s390x   := s390x-linux-gnu
CROSS_COMPILERS  := $(foreach arch,$(CROSS_ARCHES),g++-$(CROSS_TRIPLE_$(arch)))
CROSS_TEST_PACKAGES := qemu-user-static googletest
ifneq ($(ARCH),)
ifeq ($(filter $(ARCH),$(CROSS_ARCHES)),)
$(error ARCH=$(ARCH): the machines are $(CROSS_ARCHES), or none for this one)
endif
ARCH_PACKAGES := g++-$(CROSS_TRIPLE_$(ARCH))
ARCH_OPTIONS  := -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/$(ARCH).cmake
endif
RELEASE_DIR := $(BUILD)/release$(if $(ARCH),-$(ARCH))
INSTALL_PACKAGES := scripts/install_packages.sh
WEB_TESTS        := src/web/tests
SITE             := $(abspath $(BUILD))/web/site
EMSCRIPTEN_TOOLCHAIN := /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
GAMES_JSON       := $(abspath $(BUILD))/games/expected_games.json
GAMES_READER     := tests/games/reader
FLOOR_WASM       := $(abspath $(BUILD))/bench-web/floor.wasm

.PHONY: play check test test-packages release debug asan cross install uninstall package bench fuzzers fuzz \
        web serve games-json web-test-packages web-test-debian web-test web-test-engine screenshot dist \
        icons clean hosting-capacity

play: release
	@$(BUILD)/release/src/blikotary

# The optimised, static game; with ARCH=... for that machine, in
# $(BUILD)/release-ARCH.
release:
	@$(INSTALL_PACKAGES) "building the game" $(GAME_PACKAGES) $(ARCH_PACKAGES)
	@cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release $(ARCH_OPTIONS) >/dev/null
	@cmake --build $(RELEASE_DIR)

# The tests' two configurations. The debug one also builds the long round trip,
# so that it keeps compiling, and runs the tests against the exact model once
# more on the software extended format (the other machines run the rest on it).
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

# The game and its unit tests for the machine ARCH names, in $(BUILD)/cross/ARCH,
# the game static as the release's, at -O2 without debug information: the
# least to compile (and at -O3 GCC 12 warns falsely, -Wrestrict, of
# overlapping copies inside std::string in a test);
# ctest there runs them under qemu-user, and $(BUILD)/cross/ARCH/blikotary_emulated
# starts that game under qemu for the native end-to-end harness (BLIKOTARY_GAME).
cross:
	@test -n "$(ARCH)" || { echo "make cross needs ARCH=, one of: $(CROSS_ARCHES)" >&2; exit 2; }
	@$(INSTALL_PACKAGES) "the tests on $(ARCH)" $(GAME_PACKAGES) $(ARCH_PACKAGES) $(CROSS_TEST_PACKAGES)
	@cmake -S . -B $(BUILD)/cross/$(ARCH) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release $(ARCH_OPTIONS) \
	    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DBLIKOTARY_WERROR=ON -DBLIKOTARY_TESTS=ON >/dev/null
	@cmake --build $(BUILD)/cross/$(ARCH) -j $(JOBS)

# The inner loop: the debug configuration, built again for what changed, and
# its unit and end-to-end tests; the package's two builds are left to make
# test.
check: debug
	@ctest --test-dir $(BUILD)/debug -j $(JOBS) --output-on-failure --label-exclude package

# Every test of both configurations and of each other machine, then each fuzzer
# for a short while so that a regression the fuzzers know how to find fails the
# run; the last line sums up.
test:
	@MAKE="$(MAKE)" BUILD="$(BUILD)" JOBS="$(JOBS)" FUZZ_SECONDS="$(TEST_FUZZ_SECONDS)" \
	    CROSS_ARCHES="$(CROSS_ARCHES)" scripts/run_tests.sh

test-packages:
	@$(INSTALL_PACKAGES) "make test" $(GAME_PACKAGES) $(TEST_PACKAGES) $(FUZZ_PACKAGES) \
	    $(WEB_PACKAGES) $(CROSS_COMPILERS) $(CROSS_TEST_PACKAGES)

install: release
	@DESTDIR="$(DESTDIR)" scripts/install.sh $(BUILD)/release $(PREFIX)

uninstall:
	@DESTDIR="$(DESTDIR)" scripts/uninstall.sh $(BUILD)/release $(PREFIX)

package: release
	@$(INSTALL_PACKAGES) "the package" $(PACKAGE_PACKAGES)
	@rm -f $(RELEASE_DIR)/blikotary_*.deb
	@cd $(RELEASE_DIR) && cpack -G DEB >/dev/null
	@deb=$$(ls $(RELEASE_DIR)/blikotary_*.deb) && echo "$$deb" && lintian --fail-on error,warning "$$deb"

# One game host's capacity through sshd and the hosting recipe, measured and
# printed (as root: it makes a user for the run): PLAYERS at once, PLAYING of
# them playing.
PLAYERS ?= 1000
PLAYING ?= 100
hosting-capacity: debug release
	@BLIKOTARY_GAME=$(abspath $(BUILD))/release/src/blikotary \
	    $(BUILD)/debug/tests/e2e/hosting_capacity $(PLAYERS) $(PLAYING)

# The terminal edition's benchmarks, then the page's budgets, which run even
# when a budget of the terminal's failed, so that one run reports them all.
bench:
	@$(INSTALL_PACKAGES) "the benchmarks" $(GAME_PACKAGES) $(BENCH_PACKAGES)
	@cmake -S . -B $(BUILD)/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DBLIKOTARY_BENCH=ON >/dev/null
	@terminal=0; cmake --build $(BUILD)/bench --target run_benchmarks || terminal=1; \
	    $(MAKE) --no-print-directory web web-test-packages && \
	    $(MAKE) --no-print-directory games-json $(FLOOR_WASM) && \
	    BLIKOTARY_SITE=$(SITE) BLIKOTARY_GAMES=$(GAMES_JSON) BLIKOTARY_FLOOR_WASM=$(FLOOR_WASM) \
	    node bench/web_budgets.mjs && exit $$terminal

# The web budgets' floor page's module: a few lines of C, by the same Emscripten
# as the page.
$(FLOOR_WASM): bench/floor_title.c
	@mkdir -p $(dir $@)
	@emcc -O2 --no-entry -sSTANDALONE_WASM $< -o $@

fuzzers:
	@$(INSTALL_PACKAGES) "the fuzzers" $(GAME_PACKAGES) $(FUZZ_PACKAGES)
	@cmake -S . -B $(BUILD)/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DBLIKOTARY_FUZZ=ON >/dev/null
	@cmake --build $(BUILD)/fuzz --target fuzzers

fuzz: fuzzers
	@fuzz/run_fuzzers.sh $(BUILD)/fuzz $(FUZZ_SECONDS)

# The page: the same game compiled to WebAssembly, in $(BUILD)/web/site, a
# folder any static web server can serve (each file with its gzip and brotli
# copies beside it, which make serve sends to a browser that takes them; a
# manifest and a service worker make it an app that plays offline), and
# $(BUILD)/web/blikotary.html, the same page in one file that plays when
# opened from disk. Emscripten's linker
# finds its JavaScript parser (acorn) only through NODE_PATH.
web: export NODE_PATH := /usr/share/nodejs
web:
	@$(INSTALL_PACKAGES) "the web edition" $(WEB_PACKAGES)
	@cmake -S . -B $(BUILD)/web $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=MinSizeRel \
	    -DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_TOOLCHAIN) -DBLIKOTARY_WERROR=$(WEB_WERROR) >/dev/null
	@cmake --build $(BUILD)/web

serve: web
	@node src/web/serve.mjs $(SITE) $(HOST) $(PORT)

# The expected games as their one reader reads them, for the page's tests and
# budgets: the reader's JSON writer, a target of the release configuration
# built alone (none of the game), run at build time.
games-json: $(GAMES_JSON)

$(GAMES_JSON): $(wildcard tests/games/*.txt) $(wildcard $(GAMES_READER)/*.cpp $(GAMES_READER)/*.h)
	@$(INSTALL_PACKAGES) "the expected games" $(GAME_PACKAGES)
	@cmake -S . -B $(BUILD)/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD)/release --target expected_games_json
	@mkdir -p $(dir $@)
	@$(BUILD)/release/tests/games/reader/expected_games_json > $@.new && mv $@.new $@

# The node packages of the browser tests, exactly as the committed lock file
# has them, installed again whenever it changes. Debian's node comes without
# npm, which is a package of its own there.
web-test-packages: $(WEB_TESTS)/node_modules/.package-lock.json

$(WEB_TESTS)/node_modules/.package-lock.json: $(WEB_TESTS)/package-lock.json | web-test-debian
	@cd $(WEB_TESTS) && npm ci --no-audit --no-fund --loglevel=error

web-test-debian:
	@$(INSTALL_PACKAGES) "the browser tests" $(WEB_TEST_PACKAGES)
	@command -v npm >/dev/null || $(INSTALL_PACKAGES) "the browser tests" npm

# The page's tests in each of ENGINES, on the page make web builds.
web-test: web web-test-packages games-json
	@status=0; for engine in $(ENGINES); do \
	    $(MAKE) --no-print-directory web-test-engine ENGINE=$$engine || status=1; \
	done; exit $$status

# One engine's tests on what web-test builds (make test runs the three at
# once); NODE_TEST_FLAGS go to node's test runner (make test asks for TAP).
NODE_TEST_FLAGS ?=
web-test-engine:
	@cd $(WEB_TESTS) && BLIKOTARY_ENGINE=$(ENGINE) BLIKOTARY_SITE=$(SITE) BLIKOTARY_GAMES=$(GAMES_JSON) \
	    node --test $(NODE_TEST_FLAGS)

# doc/screenshot.png: the page in the middle of the sample game.
screenshot: web web-test-packages games-json
	@BLIKOTARY_SITE=$(SITE) BLIKOTARY_GAMES=$(GAMES_JSON) node $(WEB_TESTS)/screenshot.mjs

# The release tarball, what a packager takes as the original source: the
# files of the last commit, each with that commit's time, so that the same
# commit always gives the same bytes; its SHA-256 beside it, for sha256sum -c.
VERSION := $(shell sed -n 's/^project.blikotary VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist:
	@git diff --quiet HEAD || echo "make dist: changes not committed are not in the tarball" >&2
	@mkdir -p $(BUILD)
	@git archive --format=tar --prefix=blikotary-$(VERSION)/ HEAD | gzip -9n \
	    > $(BUILD)/blikotary-$(VERSION).tar.gz
	@cd $(BUILD) && sha256sum blikotary-$(VERSION).tar.gz > blikotary-$(VERSION).tar.gz.sha256
	@echo $(BUILD)/blikotary-$(VERSION).tar.gz && cat $(BUILD)/blikotary-$(VERSION).tar.gz.sha256

# The icon's PNG sizes, drawn again from its SVG; committed, so that building
# needs no SVG renderer.
ICONS := packaging/icons
icons:
	@$(INSTALL_PACKAGES) "the icons" librsvg2-bin
	@for size in 64 128; do \
	    rsvg-convert -w $$size -h $$size $(ICONS)/blikotary.svg -o $(ICONS)/blikotary-$$size.png; \
	done

clean:
	rm -rf $(BUILD)
