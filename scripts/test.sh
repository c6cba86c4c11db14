#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors) and runs every test, then builds the fuzzers
# and runs each for 20 seconds. Stops at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMOR_SANITIZE=ON \
    -DVELMOR_WERROR=ON
cmake --build build/test
ctest --test-dir build/test --output-on-failure -j "$(nproc)" | tee build/test/ctest.log
bash scripts/fuzz.sh 20
# The tests' outcome again, so that it ends the output beside the fuzzers'.
grep -E '^[0-9]+% tests passed' build/test/ctest.log
