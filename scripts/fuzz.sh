#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (seconds, default 30).
# Corpora grow in fuzz/corpus-<target>/; a crash leaves its input as crash-* in the current folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
bash scripts/install-deps.sh
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVELMOR_FUZZ=ON -DVELMOR_TESTS=OFF -DVELMOR_BENCH=OFF
targets=(data_file_fuzz text_import_fuzz number_text_fuzz)
cmake --build build/fuzz --target "${targets[@]}"

# Seeds: an empty and a filled data file, a tab-delimited text, a number.
mkdir -p fuzz/corpus-data_file_fuzz fuzz/corpus-text_import_fuzz fuzz/corpus-number_text_fuzz
{ printf '\004ZVRA'; head -c 398 /dev/zero; } >fuzz/corpus-data_file_fuzz/seed-empty
{ printf '\004ZVRA\00212\0010\0013\001B'; head -c 394 /dev/zero; } >fuzz/corpus-data_file_fuzz/seed-filled
printf '12\t0\r\n13\t1\r\n\tB\r\n' >fuzz/corpus-text_import_fuzz/seed-text
printf ' -1.25e3x' >fuzz/corpus-number_text_fuzz/seed-number

for target in "${targets[@]}"; do
    echo "== $target ($seconds s)"
    "build/fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 "fuzz/corpus-$target"
done
