# Sourced by the whole-run scripts: seconds COMMAND... prints the least
# wall-clock seconds of $runs runs of one command, its output discarded, since
# other work on the machine only ever adds time.
seconds() {
  local TIMEFORMAT=%R best='' t
  for ((i = 0; i < runs; ++i)); do
    t=$({ time "$@" >/dev/null 2>&1 </dev/null; } 2>&1)
    if [[ -z $best ]] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}
