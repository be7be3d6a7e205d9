#!/usr/bin/env bash
# Times whole runs of a release build: a GEN of 1,000,000 pairs of two standard
# normals under NOR in free format, a GEN of Gamma(2,1) x LogNormal(0,0.5)
# under NOR, and the NumberString baseline that writes as many values.
# Each figure is the best of RUNS runs (default 5), since other work on the
# machine only ever adds time. Builds nothing.
#   [RUNS=N] bench/whole_run.sh [BUILD_DIR]   (default build/release)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
duxel="$build/duxel"
baseline="$build/bench/number_string_baseline"
for program in "$duxel" "$baseline"; do
  [[ -x $program ]] || { echo "missing $program (configure with -DDUXEL_BUILD_BENCHMARKS=ON and build)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset QUORV  # default seeds, no seed file written

control() {  # name, X, Y: a GEN of 1,000,000 pairs at NormalRho 0.5, free format
  printf '* whole-run benchmark\n%s\n%s\nNOR\nGEN\n0.5 1000000\n' "$2" "$3" >"$1.In"
}
control normals 'Normal(0,1)' 'Normal(0,1)'
control gammalog 'Gamma(2,1)' 'LogNormal(0,0.5)'

runs=${RUNS:-5}
source "$root/bench/best_of.sh"

# A leading "!" overwrites the outputs without a question.
normals=$(seconds "$duxel" '!normals')
gammalog=$(seconds "$duxel" '!gammalog')
base=$(seconds "$baseline" "$work/baseline.txt")

printf 'GEN Normal x Normal, 1e6 pairs:      %8.3f s\n' "$normals"
printf 'GEN Gamma x LogNormal, 1e6 pairs:    %8.3f s\n' "$gammalog"
printf 'NumberString baseline, 2e6 values:   %8.3f s\n' "$base"
awk -v a="$normals" -v b="$gammalog" -v c="$base" 'BEGIN {
  if (c > 0) {
    printf "ratio Normal x Normal / baseline:     %8.2f\n", a / c
    printf "ratio Gamma x LogNormal / baseline:   %8.2f\n", b / c
  }
}'
