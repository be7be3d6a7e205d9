#!/usr/bin/env bash
# Times files of several variables in a release build: the setting-up (COM,
# every pair's exact search) of 10 mixed marginals (closed-form, numerical and
# discrete) and of 100 closed-form ones, a GEN of 1,000,000 rows of the 10,
# and two-variable GENs of 1,000,000 pairs of the same 10 marginals (1 with 2,
# 3 with 4, ...), to compare the time per value written. Each figure is the best of RUNS runs
# (default 3). Builds nothing.
#   [RUNS=N] bench/variables_run.sh [BUILD_DIR]   (default build/release)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
duxel="$build/duxel"
[[ -x $duxel ]] || { echo "missing $duxel" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset QUORV

ten=("Normal(0,1)" "Gamma(2,1)" "Beta(2,3)" "t(10)" "Poisson(3)" "Binomial(20,0.4)" "LogNormal(0,0.5)"
     "Uniform(0,1)" "Weibull(1,2,0)" "ExGaussian(0,1,2)")
hundred=()
closed=("Normal(0,1)" "Uniform(0,1)" "Exponential(1)" "Laplace(0,1)" "Logistic(0,1)")
for ((i = 0; i < 100; ++i)); do hundred+=("${closed[$((i % 5))]}"); done

variables() {  # name, mode lines, specs...: targets 0.2 for every pair
  local name=$1 modeLines=$2
  shift 2
  local k=$#
  { printf 'VARIABLES %d\n' "$k"; printf '%s\n' "$@"; printf 'NOR\n%b' "$modeLines"
    for ((i = 2; i <= k; ++i)); do
      local row=''
      for ((j = 1; j < i; ++j)); do row+="0.2 "; done
      echo "${row% }"
    done; } >"$name.In"
}
variables ten_com 'COM\n0.0001\nPEARSON\n' "${ten[@]}"
variables ten_gen 'GEN\n0.0001 1000000\nPEARSON\n' "${ten[@]}"
variables hundred_com 'COM\n0.0001\nPEARSON\n' "${hundred[@]}"
for ((p = 0; p < 10; p += 2)); do
  printf '%s\n%s\nNOR\nGEN\n0.2 1000000\n' "${ten[$p]}" "${ten[$((p + 1))]}" >"pair$p.In"
done

runs=${RUNS:-3}
source "$root/bench/best_of.sh"

tenCom=$(seconds "$duxel" '!ten_com')
tenGen=$(seconds "$duxel" '!ten_gen')
hundredCom=$(seconds "$duxel" '!hundred_com')
pair=0
for ((p = 0; p < 10; p += 2)); do
  pair=$(awk -v a="$pair" -v b="$(seconds "$duxel" "!pair$p")" 'BEGIN { print a + b }')
done
echo "10 variables, setting-up (45 exact searches):     ${tenCom} s"
echo "10 variables, GEN of 1,000,000 rows:              ${tenGen} s"
echo "100 variables, setting-up (4950 exact searches):  ${hundredCom} s"
echo "2 variables, 5 GENs of 1,000,000 pairs:           ${pair} s"
awk -v g="$tenGen" -v c="$tenCom" -v p="$pair" 'BEGIN {
  printf "per value written: %.1f ns (10 variables, setting-up excluded) against %.1f ns (2 variables)\n",
         (g - c) / 1e7 * 1e9, p / 1e7 * 1e9 }'
