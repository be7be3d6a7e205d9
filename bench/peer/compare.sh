#!/usr/bin/env bash
# Times duxel beside the numpy/scipy peer (peer_gen.py, Debian's python3-scipy)
# on the six GENs of 10^6 pairs under NOR at NormalRho 0.5, interleaved: each
# round runs every pair once with each program, so a busy spell on the machine
# falls on all alike. Given several build folders (a build before a change
# and after it), each round runs every build's duxel. Each figure is the best
# of RUNS rounds (default 3); duxel runs on THREADS workers (default 1).
# Run by hand; builds nothing, and CI never runs it.
#   [RUNS=N] [PAIRS=N] [THREADS=N] bench/peer/compare.sh [BUILD_DIR ...]   (default build/release)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
(($# > 0)) || set -- "$root/build/release"
duxels=()
for dir in "$@"; do
  duxel="$(cd "$dir" && pwd)/duxel"
  [[ -x $duxel ]] || { echo "missing $duxel" >&2; exit 1; }
  duxels+=("$duxel")
done
peer="$root/bench/peer/peer_gen.py"
pairs=${PAIRS:-1000000}
runs=${RUNS:-3}
threads=${THREADS:-1}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset QUORV  # default seeds, no seed file written

xs=('Normal(0,1)' 'Weibull(1,2,0)' 'Gamma(2,1)' 'Beta(2,3)'
    'Mixture(0.3,Normal(0,1),0.7,Gamma(2,1))' 'Convolution(Normal(0,1),Exponential(1))')
ys=('Normal(0,1)' 'Poisson(100)' 'LogNormal(0,0.5)' 't(10)' 'ExGaussian(0,1,10)' 'Normal(0,1)')

elapsed() {  # wall-clock seconds of one run, its output discarded
  local TIMEFORMAT=%R
  { time "$@" >/dev/null 2>&1 </dev/null; } 2>&1
}
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

declare -A best_duxel  # by build and pair
declare -a best_peer
for ((round = 0; round < runs; ++round)); do
  for i in "${!xs[@]}"; do
    printf '* peer comparison\n%s\n%s\nNOR\nGEN\n0.5 %s\n' "${xs[i]}" "${ys[i]}" "$pairs" >"pair$i.In"
    for b in "${!duxels[@]}"; do
      t=$(elapsed "${duxels[b]}" --threads "$threads" "!pair$i")
      best_duxel[$b,$i]=$(least "$t" "${best_duxel[$b,$i]:-}")
    done
    t=$(elapsed /usr/bin/python3 "$peer" "${xs[i]}" "${ys[i]}" 0.5 "$pairs" "peer$i.txt")
    best_peer[i]=$(least "$t" "${best_peer[i]:-}")
  done
done

for b in "${!duxels[@]}"; do
  printf '\n%s, %s thread(s)\n\n| Pair | peer/duxel | duxel | peer |\n|---|---:|---:|---:|\n' "${duxels[b]}" "$threads"
  for i in "${!xs[@]}"; do
    awk -v x="${xs[i]}" -v y="${ys[i]}" -v d="${best_duxel[$b,$i]}" -v p="${best_peer[i]}" \
      'BEGIN { printf "| %s x %s | %.2f | %.2f s | %.2f s |\n", x, y, p / d, d, p }'
  done
done
