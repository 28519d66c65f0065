#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless; CI runs exactly this.
#   1. build/ (scripts/build.sh): the program, tools, benchmarks and tests at the shipping
#      optimisation, warnings as errors;
#   2. the whole suite in build/;
#   3. build-asan/ (scripts/sanitize.sh): everything but the benchmarks again under
#      AddressSanitizer and UndefinedBehaviorSanitizer, and the suite runs there too, the fuzz
#      regression corpora included, all but the volume tests of tests/sanitizers/plain-only.txt
#      (each named with its reason as the step starts). A memory error, a leak or undefined
#      behaviour fails the test it happens in; so does a build that registers no test.
#      VESTARA_SANITIZE_TESTS=0 leaves this step out (a quick check while working).
# The output ends with each step's time and ctest's summary line of each suite.
# Each test's time limit is the build's (vestara_test in cmake/Vestara.cmake), the same however
# ctest is run. JOBS sets the parallel jobs (default: every core); extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
times=()
step() { times+=("$1 $(( SECONDS - started )) s"); echo "run-tests: $1 took $(( SECONDS - started )) s"; started=$SECONDS; }
began=$SECONDS
started=$SECONDS
scripts/deps.sh
step "installing packages"
scripts/build.sh
step "the warnings-as-errors build"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
(
  . scripts/test-env.sh
  ctest --test-dir build -j"${JOBS:-$(nproc)}" --no-tests=error "$@"
) 2>&1 | tee "$logs/plain"
step "the suite in build/"
if [ "${VESTARA_SANITIZE_TESTS:-1}" = 1 ]; then
  scripts/sanitize.sh "$@" 2>&1 | tee "$logs/sanitize"
  step "the sanitizer build and its suite"
fi
echo
echo "run-tests: $(IFS=','; echo "${times[*]}" | sed 's/,/, /g'); in all $(( SECONDS - began )) s"
summary() { grep -E '^[0-9]+% tests passed' "$1" || echo "(no ctest summary)"; }
echo "run-tests: the suite in build/:"
summary "$logs/plain"
if [ -f "$logs/sanitize" ]; then
  echo "run-tests: the suite in build-asan/:"
  summary "$logs/sanitize"
fi
