#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors) and runs every test, builds the engine and its
# tests with ThreadSanitizer and runs them, then builds the fuzzers and runs each for 20 seconds.
# Stops at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMOR_SANITIZE=ON \
    -DVELMOR_WERROR=ON
cmake --build build/test
ctest --test-dir build/test --output-on-failure -j "$(nproc)" | tee build/test/ctest.log
# The engine's Monte Carlo runs on worker threads; only the engine tests, since Qt is not built with
# ThreadSanitizer. Any report fails its test (the sanitizer options of tests/CMakeLists.txt, built
# into every test program by tests/sanitizer_options.cpp). VELMOR_THREADS stays unset so that runs
# use every core; the tests that need other counts set their own.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMOR_TSAN=ON \
    -DVELMOR_WERROR=ON -DVELMOR_BENCH=OFF
cmake --build build/tsan --target engine_tests
env -u VELMOR_THREADS ctest --test-dir build/tsan -L engine --output-on-failure -j "$(nproc)" |
    tee build/tsan/ctest.log
bash scripts/fuzz.sh 20
# The tests' outcomes again, so that they end the output beside the fuzzers'.
grep -E '^[0-9]+% tests passed' build/test/ctest.log build/tsan/ctest.log
