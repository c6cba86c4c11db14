#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the format check, the fuzzers and the benchmarks
# need; does nothing when all are present.
set -euo pipefail
# libclang-rt-14-dev holds the fuzzer runtime: clang only recommends it, and recommends are skipped.
# python3-numpy runs the vectorised Pearson test that bench/numpy_compare.py times the engine against.
# python3-scipy gives that test and the numpy cross-lag model the BLAS axpy of their AR(1) recursion
# and the cross-lag model its real FFTs, so that the engine is timed against their fastest form.
# fonts-urw-base35 holds Nimbus Roman, Nimbus Sans and Nimbus Mono PS, which have the widths of the
# Times, Helvetica and Courier the windows name (its fontconfig rules map those names to them), so
# the windows look as laid out; without them a minimal machine draws them in its wider DejaVu faces.
# fonts-dejavu-core is that minimal machine's set: the layout tests run again with only its faces.
packages=(cmake ninja-build g++ qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
    xdotool clang libclang-rt-14-dev clang-format python3-numpy python3-scipy
    fonts-urw-base35 fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
