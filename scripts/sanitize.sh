#!/usr/bin/env bash
# Builds the program, its tools and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer (the asan preset: build-asan/, -O1, no benchmarks) and runs the
# whole suite there. A memory error, a leak or undefined behaviour fails the test it happens
# in; the third-party faults passed over are listed in tests/sanitizers/. JOBS sets the
# parallel jobs (default: every core); extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
started=$SECONDS
cmake --preset asan >/dev/null
cmake --build build-asan -j"$JOBS"
echo "sanitize: the build took $(( SECONDS - started )) s"
started=$SECONDS
. scripts/test-env.sh
status=0
ctest --test-dir build-asan -j"$JOBS" --timeout 600 --no-tests=error "$@" || status=$?
echo "sanitize: the suite took $(( SECONDS - started )) s"
exit "$status"
