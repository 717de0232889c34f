# Wraps CMake: `make play` builds and starts the game, `make test` builds and runs every test.
BUILD        ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS         ?= $(shell nproc)
ARGS         ?=

.PHONY: all deps configure build play test test-web web web-serve bench-web sanitize-build test-sanitize fuzz soak crash-test bench package format \
	format-check clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

# The web build: the game for phone browsers in $(WEB_OUT) (index.html, the .js, .wasm and .data,
# the app manifest, the offline worker). Its libraries are built once with emscripten into a cache
# outside the build tree (scripts/web-libs.sh); the assets are the ones the desktop tools draw.
WEB_BUILD    ?= $(BUILD)/web-cmake
WEB_OUT      ?= $(BUILD)/web
WEB_PORT     ?= 8080
# Emscripten finds its JavaScript tools (acorn) there on Debian's Node.
WEB_ENV      := NODE_PATH=/usr/share/nodejs
web: configure
	@scripts/install-deps.sh web
	@cmake --build $(BUILD) --target game_assets -j $(JOBS) -- --no-print-directory
	@libs=$$($(WEB_ENV) scripts/web-libs.sh) && \
		$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
			-DBRAINFALL_WEB_LIBS=$$libs/brainfall-web-libs.cmake -DBRAINFALL_WEB_OUT=$(abspath $(WEB_OUT)) \
			-DBRAINFALL_NATIVE_ASSETS=$(abspath $(BUILD))/assets -DBRAINFALL_NATIVE_ICONS=$(abspath $(BUILD))/icons \
			> /dev/null && \
		$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) -- --no-print-directory
	@echo "The web build is in $(WEB_OUT)/; make web-serve serves it"

web-serve:
	@[ -f $(WEB_OUT)/index.html ] || { echo "No web build in $(WEB_OUT)/: run make web first"; exit 1; }
	@python3 scripts/web-serve.py $(WEB_OUT) $(WEB_PORT)

# With a display: the game. Without one: one level of each kind played headless by the bot, its
# turns printed and screenshots saved, the trap springing among them (a returning player whose
# stored counter selects each level in turn). The levels come from the game's own table
# (brainfall --list-levels: scene, short name, counter), and each run must have loaded its scene.
PLAY_DIR     ?= $(BUILD)/play
play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD)/bin/brainfall $(ARGS); else \
		levels=$$($(BUILD)/bin/brainfall --list-levels) || exit 1; \
		rm -rf $(PLAY_DIR) && mkdir -p $(BUILD)/screenshots && \
		printf '%s\n' "$$levels" | while read -r scene kind counter; do \
			mkdir -p $(PLAY_DIR)/$$kind && \
			printf '{"PlayerName": "Ace", "PlayerFlag": "UK", "CurrentLevel": %s}' $$counter \
				> $(PLAY_DIR)/$$kind/preferences.json && \
			$(BUILD)/bin/brainfall --headless --data-dir $(PLAY_DIR)/$$kind --trace $(PLAY_DIR)/$$kind.jsonl \
				--autoplay 0.8 --until level-end --seed 4 --transcript \
				--screenshot-at 5:$(BUILD)/screenshots/$$kind-turn.png \
				--screenshot-at platform_activated+0.5:$(BUILD)/screenshots/$$kind-trap.png $(ARGS) < /dev/null || exit 1; \
			grep -q '"event":"scene_loaded".*"name":"'$$scene'"' $(PLAY_DIR)/$$kind.jsonl || \
				{ echo "The $$kind run did not play $$scene"; exit 1; }; \
		done || exit 1; \
		echo "Screenshots saved in $(BUILD)/screenshots/ (KIND-turn.png, KIND-trap.png for" \
			$$(printf '%s\n' "$$levels" | cut -d' ' -f2 | paste -sd, | sed 's/,/, /g')"); traces in $(PLAY_DIR)/"; fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-web

# The web build in headless Chromium: each level kind against the desktop's match, a first launch
# on an emulated phone, a reload, offline play (tests/web/).
test-web: web
	@scripts/install-deps.sh web-test
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error > /dev/null
	cd tests/web && BRAINFALL_WEB_OUT=$(abspath $(WEB_OUT)) BRAINFALL_BINARY=$(abspath $(BUILD))/bin/brainfall \
		node --test --test-concurrency=1 *.test.mjs

# Address and undefined-behaviour sanitizers; any report fails the run. Tests that open a GL
# context (label gl) run without leak detection: Mesa's driver is unloaded before the leak check
# and its one-time allocations can no longer be told apart from ours. Built with clang, whose
# sanitizers see more than GCC's, and with the fuzz targets in the same tree, so CI's short fuzz
# runs build nothing more (a tree configured with another compiler is configured anew). lld
# links its fifty programs, full of debug information, four times as fast as the default linker.
sanitize-build: deps
	@scripts/install-deps.sh fuzz
	@grep -qs '^CMAKE_CXX_COMPILER:.*clang++' $(SANITIZE_BUILD)/CMakeCache.txt || rm -rf $(SANITIZE_BUILD)
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBRAINFALL_SANITIZE=ON -DBRAINFALL_FUZZ=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld > /dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) -- --no-print-directory

test-sanitize: sanitize-build
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS) -LE gl
	ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS) -L gl

# libFuzzer targets of every loader, built with clang under the sanitizers in build-fuzz/; each
# runs FUZZ_SECONDS (CI runs them for a few seconds on their seed corpus).
FUZZ_SECONDS ?= 60
fuzz:
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) $(if $(FUZZ_BUILD),FUZZ_BUILD=$(FUZZ_BUILD)) scripts/fuzz.sh

# SOAK_LEVELS levels under the sanitizers across the three scenes and bot accuracies, then a
# Release run of SOAK_FRAMES frames whose peak memory must not grow from its first tenth to its last.
SOAK_LEVELS ?= 30
SOAK_FRAMES ?= 3000000
soak: build sanitize-build
	@SOAK_LEVELS=$(SOAK_LEVELS) SOAK_FRAMES=$(SOAK_FRAMES) scripts/soak.sh $(BUILD) $(SANITIZE_BUILD)

# The game killed at KILLS random moments while it plays and saves (CI's tests kill it 10 times).
KILLS ?= 100
crash-test: build
	@BRAINFALL_KILLS=$(KILLS) $(BUILD)/bin/save_kill_tests

bench: build
	@for b in $(BUILD)/bin/*_bench; do [ -x "$$b" ] && "$$b"; done; true

# The web build's frames, launch and download beside an empty WebGL2 page's, in one browser run.
bench-web: web
	@scripts/install-deps.sh web-test
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error > /dev/null
	@cd tests/web && BRAINFALL_WEB_OUT=$(abspath $(WEB_OUT)) node ../../bench/web/bench.mjs

# A Debian package of the game in $(BUILD)/, its library packages as its dependencies.
package: build
	@cd $(BUILD) && cpack -G DEB | grep -E 'package: .* generated' | sed 's/^CPack: - package: /Package: /'

FORMATTED = $(shell git ls-files '*.cpp' '*.h')

format:
	clang-format -i $(FORMATTED)

format-check:
	clang-format --dry-run --Werror $(FORMATTED)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) build-fuzz
