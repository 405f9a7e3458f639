#!/usr/bin/env bash
# Start-up benchmark (not a test): the program against a minimal Qt Widgets
# window, alternating runs in one private Xvfb. Reports the median time from
# exec to the window being mapped, the resident memory then, and the processor
# time its running threads had used by then (which the other work of a busy
# machine stretches less; threads that ended before are not counted).
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-30}
program=$build/app/koule
baseline=$build/bench/startup_baseline
timer=$build/bench/map_timer
for f in "$program" "$baseline" "$timer"; do [ -x "$f" ] || { echo "missing $f: build first" >&2; exit 1; }; done

work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb

"$timer" "$program" >/dev/null 2>&1; "$timer" "$baseline" >/dev/null 2>&1  # warm the caches
for _ in $(seq "$runs"); do
  "$timer" "$program" >>"$work/program" 2>/dev/null
  "$timer" "$baseline" >>"$work/baseline" 2>/dev/null
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
pt=$(cut -d' ' -f1 "$work/program" | median); bt=$(cut -d' ' -f1 "$work/baseline" | median)
pm=$(cut -d' ' -f2 "$work/program" | median); bm=$(cut -d' ' -f2 "$work/baseline" | median)
pc=$(cut -d' ' -f3 "$work/program" | median); bc=$(cut -d' ' -f3 "$work/baseline" | median)
printf '%-10s %12s %12s %12s\n' "" "time ms" "memory kB" "cpu ms"
printf '%-10s %12s %12s %12s\n' koule "$pt" "$pm" "$pc" baseline "$bt" "$bm" "$bc"
awk -v pt="$pt" -v bt="$bt" -v pm="$pm" -v bm="$bm" -v pc="$pc" -v bc="$bc" \
  'BEGIN { printf "%-10s %12.3f %12.3f %12.3f   (goal: 1.10, 1.05)\n", "ratio", pt / bt, pm / bm, pc / bc }'
