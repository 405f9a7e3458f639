#!/bin/bash
# Out of memory in the real main window (offscreen): a 10 MB and a 50 MB paste,
# clicks, Select All, Copy and the clipboard read back, each run under a
# virtual-memory limit (ulimit -v) from where the window barely starts to where
# everything fits. Prints the table; fails when a run ends the program, hangs,
# or leaves the field other than as before or as pasted, and when no limit
# made memory run out at all (the limits would need moving).
# usage: oom_smoke.sh OOM_PROBE
set -uo pipefail
probe=$1
failed=0 ran_out=0 fitted=0
# (megabytes limits...): the smallest limits fail the paste, the middle ones
# its click, the largest fit everything (measured: 120 / 150 / 180 MB for 10 MB).
for row in "10 120 150 180 300" "50 180 260 400 1000"; do
  set -- $row
  megabytes=$1
  shift
  for limit in "$@"; do
    out=$( (ulimit -v $((limit * 1024)); exec timeout 60 "$probe" "$megabytes") 2>/dev/null)
    code=$?
    printf 'ulimit -v %5d MB: %s (exit %d)\n' "$limit" "${out:-nothing printed}" "$code"
    case $code in
      0) grep -q "Out of memory" <<<"$out" && ran_out=1
         grep -q "paste taken.*second click not a number; field holds the paste$" <<<"$out" && fitted=1 ;;
      3) ;;  # too little memory to set up: says so, a clean exit
      *) failed=1 ;;
    esac
  done
done
[ $ran_out -eq 1 ] || { echo "no limit made memory run out"; failed=1; }
[ $fitted -eq 1 ] || { echo "no limit let everything fit"; failed=1; }
exit $failed
