# Wraps CMake: `make play` builds and starts the game, `make test` builds and runs every test.
BUILD        ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS         ?= $(shell nproc)
ARGS         ?=

.PHONY: all deps configure build play test sanitize-build test-sanitize fuzz soak crash-test bench package format \
	format-check clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

# With a display: the game. Without one: one level played headless by the bot, its turns printed
# and screenshots saved (a returning player whose counter selects the gate level).
PLAY_DIR     ?= $(BUILD)/play
play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD)/bin/brainfall $(ARGS); else \
		rm -rf $(PLAY_DIR) && mkdir -p $(PLAY_DIR)/data $(BUILD)/screenshots && \
		printf '{"PlayerName": "Ace", "PlayerFlag": "UK", "CurrentLevel": 2}' > $(PLAY_DIR)/data/preferences.json && \
		$(BUILD)/bin/brainfall --headless --data-dir $(PLAY_DIR)/data --trace $(PLAY_DIR)/trace.jsonl \
			--autoplay 0.8 --until level-end --seed 4 --transcript \
			--screenshot-at 5:$(BUILD)/screenshots/first-turn.png \
			--screenshot-at 12:$(BUILD)/screenshots/opponent-turn.png $(ARGS) && \
		echo "Screenshots saved in $(BUILD)/screenshots/ (first-turn.png, opponent-turn.png); trace in $(PLAY_DIR)/trace.jsonl"; fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Address and undefined-behaviour sanitizers; any report fails the run. Tests that open a GL
# context (label gl) run without leak detection: Mesa's driver is unloaded before the leak check
# and its one-time allocations can no longer be told apart from ours.
sanitize-build: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBRAINFALL_SANITIZE=ON > /dev/null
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
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) scripts/fuzz.sh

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
