#!/usr/bin/env bash
# Builds the program, its tools and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer (the asan preset: build-asan/, -O1, no benchmarks) and runs the
# suite there. A memory error, a leak or undefined behaviour fails the test it happens in; the
# third-party faults passed over are listed in tests/sanitizers/*.supp. The few tests listed in
# tests/sanitizers/plain-only.txt (volume, not code paths of their own) run in build/ only; each
# is named with its reason when the suite starts, and VESTARA_SANITIZE_ALL=1 runs them here too.
# Each test executable runs as VESTARA_TEST_SHARDS (4) ctest tests, test_zip.part1of4 and so on,
# each a GoogleTest shard of its cases, with the build's limit of a shard (VESTARA_SHARD_TIMEOUT).
# JOBS sets the parallel jobs (default: every core); extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
started=$SECONDS
cmake --preset asan >/dev/null
cmake --build build-asan -j"$JOBS"
echo "sanitize: the build took $(( SECONDS - started )) s"
started=$SECONDS
. scripts/test-env.sh
filter=()
if [ "${VESTARA_SANITIZE_ALL:-0}" != 1 ]; then
  while IFS= read -r line; do
    pattern=${line%%#*}
    pattern=${pattern//[[:space:]]/}
    [ -n "$pattern" ] || continue
    if [[ $line != *'#'* ]]; then
      echo "sanitize: $pattern in tests/sanitizers/plain-only.txt has no reason" >&2
      exit 2
    fi
    reason=${line#*#}
    reason=${reason#"${reason%%[![:space:]]*}"}
    filter+=("$pattern")
    echo "sanitize: in build/ only: $pattern ($reason)"
  done < tests/sanitizers/plain-only.txt
fi
# Every test executable runs as a few GoogleTest shards here; the patterns are left out of all
# of them through GoogleTest's own filter (a filter given in the environment is kept).
if ((${#filter[@]})); then
  GTEST_FILTER="${GTEST_FILTER:-*}-$(IFS=':'; echo "${filter[*]}")"
  export GTEST_FILTER
fi
status=0
ctest --test-dir build-asan -j"$JOBS" --no-tests=error --test-output-size-failed 1048576 "$@" || status=$?
echo "sanitize: the suite took $(( SECONDS - started )) s"
exit "$status"
