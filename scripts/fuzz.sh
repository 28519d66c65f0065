#!/usr/bin/env bash
# The longer fuzz run of the file readers (table, memo, index, RTF, update packages), outside the
# test command's time: builds the libFuzzer targets with clang (build-fuzz/) and runs each for a while from the
# seed files in the test corpus. Fails when a target crashes, hangs or leaks; what broke it is kept
# under the run's folder (crash-*, timeout-*, leak-*, oom-*) with the target's log.
#
#   scripts/fuzz.sh                  every target, 600 s each, two at a time
#   FUZZ_SECONDS=60 scripts/fuzz.sh fuzz_xbase_cdx
#
# FUZZ_SECONDS  seconds per target (600)      FUZZ_PARALLEL  targets at once (2)
# FUZZ_OUT      the run's folder (build-fuzz/runs/<date>)  JOBS  build jobs (4)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

SECONDS_EACH=${FUZZ_SECONDS:-600}
PARALLEL=${FUZZ_PARALLEL:-2}
JOBS=${JOBS:-4}
OUT=${FUZZ_OUT:-$root/build-fuzz/runs/$(date -u +%Y%m%d-%H%M%S)}

targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(fuzz_xbase_dbf fuzz_xbase_fpt fuzz_xbase_cdx fuzz_rtf_reader fuzz_update_package)
fi

command -v clang++ >/dev/null || { echo "fuzz: clang++ is needed" >&2; exit 2; }
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j"$JOBS" --target fuzzers

mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The seeds of a target: the files of its kind in the test corpus (a copy, so the corpus that
# the run grows stays in the run's folder).
seed() {
  local target=$1 corpus=$2
  mkdir -p "$corpus"
  case $target in
    fuzz_xbase_dbf) find tests/interop/dbf -iname '*.dbf' -exec cp -t "$corpus" {} + ;;
    fuzz_xbase_fpt) find tests/interop/dbf \( -iname '*.fpt' -o -iname '*.dbt' \) -exec cp -t "$corpus" {} + ;;
    fuzz_xbase_cdx) find tests/interop/dbf -iname '*.cdx' -exec cp -t "$corpus" {} + ;;
    fuzz_rtf_reader)
      find tests/interop/rtf fuzz/richtext/regressions -iname '*.rtf' -exec cp --backup=numbered -t "$corpus" {} + ;;
    fuzz_update_package) find fuzz/update/regressions -type f -exec cp -t "$corpus" {} + ;;
  esac
}

run() {
  local target=$1
  local bin=build-fuzz/bin/$target corpus=$OUT/$target-corpus log=$OUT/$target.log
  [ -x "$bin" ] || { echo "fuzz: $bin was not built" >&2; return 1; }
  seed "$target" "$corpus"
  # Inputs are kept short so that a run tries many: the headers, first records, pages and groups
  # are where the readers decide things; longer seeds are cut.
  local extra=(-max_len=32768)
  [ "$target" = fuzz_rtf_reader ] && extra=(-dict=fuzz/richtext/rtf.dict -max_len=65536)
  # A package is an archive of whole tables: its seeds run to tens of kilobytes.
  [ "$target" = fuzz_update_package ] && extra=(-max_len=262144)
  "$bin" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$OUT/$target-" "${extra[@]}" "$corpus" >"$log" 2>&1
}

status=0
pids=()
names=()
wait_one() {
  local i=$1
  if wait "${pids[$i]}"; then
    echo "fuzz: ${names[$i]} ran clean: $(grep -E '^(stat::number_of_executed_units|#[0-9]+ +DONE)' "$OUT/${names[$i]}.log" | tr '\n' ' ')"
  else
    echo "fuzz: ${names[$i]} FAILED, see $OUT/${names[$i]}.log" >&2
    status=1
  fi
}
for t in "${targets[@]}"; do
  run "$t" &
  pids+=($!)
  names+=("$t")
  if ((${#pids[@]} % PARALLEL == 0)); then
    for ((i = ${#pids[@]} - PARALLEL; i < ${#pids[@]}; ++i)); do wait_one "$i"; done
  fi
done
for ((i = ${#pids[@]} - ${#pids[@]} % PARALLEL; i < ${#pids[@]}; ++i)); do wait_one "$i"; done
echo "fuzz: logs and corpora in $OUT"
exit $status
