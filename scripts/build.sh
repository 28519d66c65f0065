#!/usr/bin/env bash
# Configures and builds everything in build/ (Ninja, RelWithDebInfo, warnings as errors):
# the program, its tools, the benchmarks and the tests. JOBS sets the parallel jobs (default:
# every core).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTARA_WERROR=ON >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}"
