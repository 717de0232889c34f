#!/usr/bin/env bash
# Long runs of the real game, played by its bot headless.
#  1. SOAK_LEVELS levels under the address and undefined-behaviour sanitizers, started in each of
#     the level scenes (brainfall --list-levels) with bot accuracies 0, 0.5 and 1: any sanitizer
#     report fails.
#  2. A Release run of SOAK_FRAMES frames, its resident memory sampled every second: the peak of
#     its last tenth may exceed the peak of its first tenth by at most SOAK_GROWTH_PERCENT or
#     SOAK_GROWTH_MB, whichever is more (the allocator keeps a high-water mark a busy level can
#     raise once; a leak keeps on rising).
#  3. The same of a drawn run: SOAK_DRAWN_FRAMES frames drawn in a window under Xvfb, with the
#     real mixer on a dummy sound device, so the picture, text and GPU caches (which headless runs
#     never fill) are measured too; its growth may be at most SOAK_DRAWN_GROWTH_MB. The caches fill
#     to their bounds over the first levels (each question's pictures and texts come once), so the
#     first SOAK_DRAWN_WARMUP_PERCENT of it is not compared: after that, growth is a leak.
# Usage: scripts/soak.sh RELEASE_BUILD SANITIZE_BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:-build}
sanitize=${2:-build-sanitize}
levels=${SOAK_LEVELS:-30}
frames=${SOAK_FRAMES:-3000000}
growthPercent=${SOAK_GROWTH_PERCENT:-1}
growthMb=${SOAK_GROWTH_MB:-1.5}
drawnFrames=${SOAK_DRAWN_FRAMES:-90000}
drawnGrowthMb=${SOAK_DRAWN_GROWTH_MB:-4}
drawnWarmupPercent=${SOAK_DRAWN_WARMUP_PERCENT:-40}
work=$(mktemp -d "${TMPDIR:-/tmp}/brainfall-soak.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A returning player, so every run goes straight from level to level.
save() {
    mkdir -p "$1"
    printf '{"PlayerName": "Ace", "PlayerFlag": "UK", "CurrentLevel": 2}' > "$1/preferences.json"
}

echo "soak: $levels levels under the sanitizers"
# Every level of the game's own table, so a new level is soaked too.
levelList=$("$release/bin/brainfall" --list-levels)
mapfile -t scenes < <(printf '%s\n' "$levelList" | cut -d' ' -f1)
if [ "${#scenes[@]}" -eq 0 ] || [ -z "${scenes[0]}" ]; then
    echo "soak: FAILED: $release/bin/brainfall --list-levels named no level"
    exit 1
fi
accuracies=(0 0.5 1)
runs=$((${#scenes[@]} * ${#accuracies[@]}))
perRun=$(((levels + runs - 1) / runs))
# A level takes about 1300 frames of 1/60 s; a little more, so each run reaches its share.
runFrames=$((perRun * 1600))
played=0
run=0
for scene in "${scenes[@]}"; do
    for accuracy in "${accuracies[@]}"; do
        run=$((run + 1))
        dir="$work/sanitize-$run"
        save "$dir/data"
        # Mesa's driver is unloaded before a leak check could tell its allocations from ours.
        if ! ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            "$sanitize/bin/brainfall" --headless --data-dir "$dir/data" --scene "$scene" \
            --autoplay "$accuracy" --seed "$run" --frames "$runFrames" --trace "$dir/trace.jsonl" \
            > "$dir/out.txt" 2>&1; then
            echo "soak: FAILED in $scene at accuracy $accuracy:"
            tail -n 40 "$dir/out.txt"
            exit 1
        fi
        if grep -qE 'AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error' "$dir/out.txt"; then
            echo "soak: sanitizer report in $scene at accuracy $accuracy:"
            grep -E -A20 'Sanitizer|runtime error' "$dir/out.txt" | head -n 60
            exit 1
        fi
        grep '^error:' "$dir/out.txt" | sort | uniq -c | sed 's/^/soak: logged /' || true
        ended=$(grep -cE '"event":"level_(win|lose)"' "$dir/trace.jsonl" || true)
        played=$((played + ended))
        echo "soak: $scene at accuracy $accuracy: $ended levels played to their end"
    done
done
if [ "$played" -lt "$levels" ]; then
    echo "soak: FAILED: only $played of $levels levels were played to their end"
    exit 1
fi

# Runs the Release game with the given arguments, sampling its memory every second, and fails when
# the peak of its last tenth exceeds that of its first by more than allowed.
measured_run() {
    local name=$1 allowedMb=$2 warmupPercent=$3
    shift 3
    local dir="$work/$name"
    save "$dir/data"
    "$@" --data-dir "$dir/data" --autoplay 0.8 --seed 7 --trace "$dir/trace.jsonl" > "$dir/out.txt" 2>&1 &
    local pid=$!
    : > "$dir/rss.txt"
    while kill -0 "$pid" 2> /dev/null; do
        # The game itself, not a wrapper that started it.
        local game
        game=$(pgrep -n -P "$pid" brainfall || echo "$pid")
        awk '/^VmRSS:/ {print $2}' "/proc/$game/status" >> "$dir/rss.txt" 2> /dev/null || true
        sleep 1
    done
    if ! wait "$pid"; then
        echo "soak: FAILED: the $name run ended with an error:"
        tail -n 40 "$dir/out.txt"
        exit 1
    fi
    local levels
    levels=$(grep -cE '"event":"level_(win|lose)"' "$dir/trace.jsonl" || true)
    awk -v levels="$levels" -v percent="$growthPercent" -v mb="$allowedMb" -v name="$name" \
        -v warmup="$warmupPercent" '
        { rss[NR] = $1 }
        END {
            start = int(NR * warmup / 100)
            tenth = int((NR - start) / 10)
            if (tenth < 1) { print "soak: FAILED: the " name " run was too short to compare its tenths"; exit 1 }
            for (i = start + 1; i <= start + tenth; i++) if (rss[i] > first) first = rss[i]
            for (i = NR - tenth + 1; i <= NR; i++) if (rss[i] > last) last = rss[i]
            allowed = first * percent / 100
            if (allowed < mb * 1024) allowed = mb * 1024
            printf "soak: %s run: %d levels; peak memory %.1f MB in the first tenth (after %d%% to warm up), %.1f MB in the last (%+.1f MB, at most %+.1f MB)\n",
                name, levels, first / 1024, warmup, last / 1024, (last - first) / 1024, allowed / 1024
            exit last - first > allowed ? 1 : 0
        }' "$dir/rss.txt" || { echo "soak: FAILED: memory grew over the $name run"; exit 1; }
}

echo "soak: $frames frames in one Release run, memory sampled every second"
measured_run long "$growthMb" 0 "$release/bin/brainfall" --headless --frames "$frames"

echo "soak: $drawnFrames frames drawn in a window under Xvfb, memory sampled every second"
# Frames of a fixed step back to back, each drawn; the mixer decodes and plays every sound.
SDL_AUDIODRIVER=dummy measured_run drawn "$drawnGrowthMb" "$drawnWarmupPercent" xvfb-run -a -s "-screen 0 640x1024x24" \
    "$release/bin/brainfall" --fixed-dt 0.0166667 --frames "$drawnFrames"
echo "soak: passed"
