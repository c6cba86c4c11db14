#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Velmor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --target velmor
exec ./build/release/velmor "$@"
