#!/usr/bin/env bash
# Builds the program, its tools and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer (the asan preset: build-asan/, -O1, no benchmarks) and runs the
# suite there. A memory error, a leak or undefined behaviour fails the test it happens in; the
# third-party faults passed over are listed in tests/sanitizers/*.supp. The few tests listed in
# tests/sanitizers/plain-only.txt (volume, not code paths of their own) run in build/ only; each
# is named with its reason when the suite starts, and VESTARA_SANITIZE_ALL=1 runs them here too.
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
exclude=()
if [ "${VESTARA_SANITIZE_ALL:-0}" != 1 ]; then
  patterns=()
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
    patterns+=("$pattern")
    echo "sanitize: in build/ only: $pattern ($reason)"
  done < tests/sanitizers/plain-only.txt
  if ((${#patterns[@]})); then
    exclude=(-E "$(IFS='|'; echo "${patterns[*]}")")
  fi
fi
status=0
ctest --test-dir build-asan -j"$JOBS" --timeout 600 --no-tests=error "${exclude[@]}" "$@" || status=$?
echo "sanitize: the suite took $(( SECONDS - started )) s"
exit "$status"
