#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (seconds, default 30), starting
# from the seeds committed in fuzz/seeds/<target>/. The corpora grow in build/fuzz/corpus/<target>/
# and a crashing input is left in build/fuzz/, so a run never writes into the source tree.
# Each target spends half its time growing inputs as libFuzzer does by itself, which keeps them
# short, and half on inputs of up to max_len bytes from the start (-len_control=0): long lines,
# whole data files and more lines than the grid holds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
growing_seconds=$((seconds - seconds / 2))
long_seconds=$((seconds / 2))
# Past the largest data file (101,893 bytes) and 199 text lines of two full cells.
max_len=131072
bash scripts/install-deps.sh
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVELMOR_FUZZ=ON -DVELMOR_TESTS=OFF -DVELMOR_BENCH=OFF -DVELMOR_WERROR=ON
targets=(data_file_fuzz text_import_fuzz number_text_fuzz)
cmake --build build/fuzz --target "${targets[@]}"

for target in "${targets[@]}"; do
    corpus="build/fuzz/corpus/$target"
    mkdir -p "$corpus"
    cp fuzz/seeds/"$target"/* "$corpus"/
    for run in growing long; do
        if [[ $run == growing ]]; then
            run_seconds=$growing_seconds
            options=()
        else
            run_seconds=$long_seconds
            options=(-len_control=0 -max_len="$max_len")
        fi
        if ((run_seconds == 0)); then
            continue
        fi
        echo "== $target, $run inputs ($run_seconds s)"
        if ! "build/fuzz/fuzz/$target" -max_total_time="$run_seconds" "${options[@]}" \
            -print_final_stats=1 -artifact_prefix="build/fuzz/$target-" "$corpus"; then
            echo "Fuzzing failed: $target (the failing input is in build/fuzz/$target-*)" >&2
            exit 1
        fi
    done
done
echo "Fuzzing passed: ${targets[*]} ran $seconds s each without a failure."
