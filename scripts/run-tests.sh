#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless; CI runs exactly this.
#   1. build/ (scripts/build.sh): the program, tools, benchmarks and tests at the shipping
#      optimisation, warnings as errors;
#   2. build-asan/ (scripts/sanitize.sh): everything but the benchmarks again under
#      AddressSanitizer and UndefinedBehaviorSanitizer, and the whole suite runs there,
#      the fuzz regression corpora included. A memory error, a leak or undefined behaviour
#      fails the test it happens in; so does a build that registers no test.
# The suite runs once, in the sanitizer build, which sees everything the plain build would.
# VESTARA_PLAIN_TESTS=1 runs it in build/ as well. JOBS sets the parallel jobs (default:
# every core); extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
step() { echo "run-tests: $1 took $(( SECONDS - started )) s"; started=$SECONDS; }
started=$SECONDS
scripts/deps.sh
step "installing packages"
scripts/build.sh
step "the warnings-as-errors build"
if [ "${VESTARA_PLAIN_TESTS:-0}" = 1 ]; then
  . scripts/test-env.sh
  ctest --test-dir build -j"${JOBS:-$(nproc)}" --timeout 300 --no-tests=error "$@"
  step "the suite in build/"
fi
scripts/sanitize.sh "$@"
step "the sanitizer build and its suite"
