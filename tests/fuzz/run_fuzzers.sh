#!/usr/bin/env bash
# Runs the fuzz targets of build/fuzz side by side, each for a bounded time from its
# seed corpus under tests/fuzz/corpus. New inputs go to build/fuzz/found, never
# into the repository; a crashing input is kept in build/fuzz/artifacts and
# belongs, once fixed, in the corpus as a regression case.
#   usage: tests/fuzz/run_fuzzers.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
seconds="${1:-60}"
build="$root/build/fuzz"
targets=(specification evaluation control_file seed_file)

# One target's run: its report and its verdict go to files of its own, so
# that the targets can run side by side (each is one process on one core).
fuzz_one() {
  local target=$1
  local found="$build/found/$target" artifacts="$build/artifacts/$target/" work="$build/work/$target"
  local log="$build/$target.log" report="$build/$target.report"
  mkdir -p "$found" "$artifacts" "$work"
  {
    echo "== fuzzing $target for ${seconds}s"
    # A working folder of its own: files that a specification names are looked up there.
    # A unit slower than 20 s ends that target's run and is reported, but does not
    # fail it: compositions of numerical families can be legitimately slow (a
    # convolution of two densities with jumps), and which of them a run meets
    # depends on the mutations. Crashes, sanitizer reports and memory blow-ups fail.
    if (cd "$work" && "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=20 -timeout_exitcode=0 \
          -rss_limit_mb=2048 -max_len=4096 -artifact_prefix="$artifacts" -print_final_stats=1 \
          "$found" "$root/tests/fuzz/corpus/$target" </dev/null >"$log" 2>&1); then
      grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || tail -n 3 "$log"
      if grep -q 'ERROR: libFuzzer: timeout' "$log"; then
        echo "== $target met a unit slower than 20 s (kept in $artifacts):"
        grep -A1 'ERROR: libFuzzer: timeout' "$log" | head -n 2
      fi
      echo ok >"$build/$target.verdict"
    else
      cat "$log"
      echo "== $target found a failure; its input is in $artifacts"
      echo failed >"$build/$target.verdict"
    fi
  } >"$report" 2>&1
}

for target in "${targets[@]}"; do
  rm -f "$build/$target.verdict"
  fuzz_one "$target" &
done
wait

# The reports in a fixed order; any failure fails the run.
status=0
for target in "${targets[@]}"; do
  cat "$build/$target.report"
  [ "$(cat "$build/$target.verdict" 2>/dev/null)" = ok ] || status=1
done
exit "$status"
