#!/usr/bin/env bash
# The scaling curve of whole runs over the number of workers: each run below
# is timed with --threads 1, 2, 4, 8 and 15 (THREADS to change the list), and
# its time and speed-up over one worker are printed. Each figure is the best
# of RUNS runs (default 1: the one-worker runs take up to a minute). Builds nothing.
#   [RUNS=N] [THREADS="1 2 4 8 15"] [PAIRS=1000000] bench/thread_scaling.sh [BUILD_DIR]   (default build/release)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
duxel="$build/duxel"
[[ -x $duxel ]] || { echo "missing $duxel (build the release preset)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset QUORV DUXEL_THREADS  # default seeds, no seed file written; the workers only from --threads

pairs=${PAIRS:-1000000}
control() {  # name, X, Y, structure, mode, the mode's numbers
  printf '* thread-scaling benchmark\n%s\n%s\n%s\n%s\n%s\n' "$2" "$3" "$4" "$5" "$6" >"$1.In"
}
control pgm_com_nor 'Normal(0,1)' 'PGM(2,10,1,1,2)' NOR COM '0.5 200'
control pgm_com_ban 'Normal(0,1)' 'PGM(2,10,1,1,2)' BAN COM '2.5 200'
control studrng_com 'StudRng(10,3)' 'Normal(0,1)' NOR COM '0.5 200'
control convolution_iid_com 'ConvolutionIID(3,rPearson(10))' 'Normal(0,1)' NOR COM '0.5 50'
control convolution_gen 'Convolution(Normal(0,1),Exponential(1))' 'Normal(0,1)' NOR GEN "0.5 $pairs"
control gamma_lognormal_gen 'Gamma(2,1)' 'LogNormal(0,0.5)' NOR GEN "0.5 $pairs"
control normals_gen 'Normal(0,1)' 'Normal(0,1)' NOR GEN "0.5 $pairs"

runs=${RUNS:-1}
source "$root/bench/best_of.sh"

printf '%-22s' run
for t in ${THREADS:-1 2 4 8 15}; do printf '%16s' "$t thr (x)"; done
printf '\n'
for name in pgm_com_nor pgm_com_ban studrng_com convolution_iid_com convolution_gen gamma_lognormal_gen normals_gen; do
  printf '%-22s' "$name"
  one=''
  for t in ${THREADS:-1 2 4 8 15}; do
    # A leading "!" overwrites the outputs without a question.
    s=$(seconds "$duxel" --threads "$t" "!$name")
    [[ -n $one ]] || one=$s
    printf '%9.2f (%4.1f)' "$s" "$(awk -v a="$one" -v b="$s" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
  done
  printf '\n'
done
