#!/usr/bin/env bash
# Builds the fuzz targets with clang under the address and undefined-behaviour sanitizers and runs
# each on its seed corpus for FUZZ_SECONDS (default 60). A crash, a hang or a broken check fails.
# The corpus each run grows is kept in the build folder; the seeds in fuzz/corpus stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
jobs=${JOBS:-$(nproc)}

scripts/install-deps.sh fuzz
# A tree already configured for fuzzing (the sanitizer build is) keeps its configuration.
if ! grep -qs '^BRAINFALL_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
    cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRAINFALL_FUZZ=ON \
        -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi
cmake --build "$build" --target fuzz_targets -j "$jobs" -- --no-print-directory

status=0
mkdir -p "$build/crashes"
for target in preferences question arithmetic notebook input_script wav sound_decode picture_decode; do
    corpus="$build/corpus/$target"
    log="$build/fuzz-$target.log"
    mkdir -p "$corpus"
    seeds="fuzz/corpus/$target"
    # The decoders start from the seeds of the headers they read.
    case $target in sound_decode) seeds=fuzz/corpus/wav ;; picture_decode) seeds=fuzz/corpus/picture ;; esac
    if "$build/bin/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$target-" "$corpus" "$seeds" > "$log" 2>&1; then
        runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}')
        echo "fuzz $target: ${runs:-?} inputs in $seconds s, no fault"
    else
        echo "fuzz $target: FAILED; the input is in $build/crashes/, the log in $log"
        tail -n 40 "$log"
        status=1
    fi
done
exit $status
