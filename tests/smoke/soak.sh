#!/usr/bin/env bash
# Runs the GUI smoke tests (CTest label "smoke") of a build tree over and over,
# two copies at once, as a busy CI machine would, to find flakes:
#   tests/smoke/soak.sh BUILD_DIR [ROUNDS]      (ROUNDS: default 20)
# Environment: SOAK_COPIES (copies run at once, default 2), SOAK_TESTS and
# SOAK_EXCLUDE (CTest -R and -E patterns, to run fewer tests), SOAK_DIR (where
# logs go, default BUILD_DIR/soak-<date>).
# Prints one line per round and copy, and at the end the count of test runs
# and failures. Keeps the CTest output of every round (-V: the tests' own
# lines too) and each failed test's diagnostics (logs, X window tree,
# screenshot) in SOAK_DIR. Then
# checks that no process started by any run is still alive.
# Exit code 0 only when no test failed and no process was left.
# To end a soak early: touch SOAK_DIR/stop; each copy ends after its current
# round, and the counts are of the rounds run.
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 BUILD_DIR [ROUNDS]" >&2; exit 2; }
build=$(cd "$1" && pwd)
rounds=${2:-20}
copies=${SOAK_COPIES:-2}
[ -f "$build/CTestTestfile.cmake" ] || { echo "$build is no configured build tree" >&2; exit 2; }
dir=${SOAK_DIR:-$build/soak-$(date +%Y%m%d-%H%M%S)}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# Test diagnostics land here (smoke_lib.sh).
export SMOKE_FAILURES=$dir/failures
# The sanitizer build's known leaks of the system's libraries.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$source_dir/tests/lsan.supp}
# Every process of the runs inherits this: what is left is found by it.
export SOAK_TAG="soak.$$.$(date +%s%N)"
tests=(-L '^smoke$')
[ -n "${SOAK_TESTS:-}" ] && tests+=(-R "$SOAK_TESTS")
[ -n "${SOAK_EXCLUDE:-}" ] && tests+=(-E "$SOAK_EXCLUDE")

# What runs of the kinds the tests start, whoever started them (for the
# record; ended processes not yet reaped, "defunct", are not counted).
watched='Xvfb|Xwayland|weston|openbox|fluxbox|icewm|xfwm4|dbus-daemon|dbus-run-session|at-spi-bus-launcher|at-spi2-registryd|wineserver|koule|clipboard_tool'
census() {
  ps -eo stat=,comm= | awk '$1 !~ /^Z/ { print $2 }' | grep -E "^($watched)" | sort | uniq -c |
    awk '{ printf "%s %s, ", $1, $2 }' | sed 's/, $//'
}
# The processes that carry this soak's tag (not this shell, nor its
# subshells: they were not started with it; no pipe, whose other end would).
leftovers() {
  local f
  for f in $(grep -lzxF "SOAK_TAG=$SOAK_TAG" /proc/[0-9]*/environ 2>/dev/null); do
    f=${f#/proc/}
    echo "${f%/environ}"
  done
}

ctest_list=$(ctest --test-dir "$build" "${tests[@]}" -N | sed -n 's/^ *Test *#[0-9]*: //p' | paste -sd ' ')
[ -n "$ctest_list" ] || { echo "no smoke tests in $build" >&2; exit 2; }
echo "soak: $build, $rounds rounds x $copies copies of: $ctest_list"
echo "soak: logs in $dir"
echo "soak: before: $(census)"

# copy N: the rounds of one copy; a line per test run in $dir/results-N: "round test result seconds".
copy() {
  local n=$1 round log
  for round in $(seq "$rounds"); do
    [ -e "$dir/stop" ] && break
    log=$dir/copy$n-round$round.log
    ctest --test-dir "$build" "${tests[@]}" -V >"$log" 2>&1 || true
    awk -v r="$round" '/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / {
        line = $0; sub(/^.*Test +#[0-9]+: /, "", line)
        name = line; sub(/ .*/, "", name)
        rest = line; sub(/^[^ ]+ [.]*/, "", rest); gsub(/\*/, "", rest)  # "Passed 7.70 sec"
        n = split(rest, w, " "); result = w[1]; for (i = 2; i < n - 1; i++) result = result "_" w[i]
        print r, name, result, w[n - 1] }' "$log" \
      >>"$dir/results-$n"
    local failed
    failed=$(awk -v r="$round" '$1 == r && $3 != "Passed" { printf "%s(%s) ", $2, $3 }' "$dir/results-$n")
    if [ -n "$failed" ]; then
      echo "copy $n round $round: FAILED: $failed(log: $log)"
    else
      echo "copy $n round $round: passed ($(awk -v r="$round" '$1 == r { n++; s += $4 } END { printf "%d tests, %.0f s", n, s }' "$dir/results-$n"))"
    fi
  done
}

started=$SECONDS
copy_pids=()
for n in $(seq "$copies"); do
  : >"$dir/results-$n"
  copy "$n" &
  copy_pids+=($!)
done
for p in "${copy_pids[@]}"; do wait "$p"; done

# A test's own guard ends what it left within a few seconds of its end.
left=""
for _ in $(seq 60); do
  left=$(leftovers)
  [ -z "$left" ] && break
  sleep 0.5
done
cat "$dir"/results-* >"$dir/results"
runs=$(wc -l <"$dir/results")
failures=$(awk '$3 != "Passed"' "$dir/results" | wc -l)
# Rounds run per copy (fewer than asked when stopped early).
copy_rounds=$(for f in "$dir"/results-[0-9]*; do awk '{ print $1 }' "$f" | sort -un | wc -l; done | awk '{ s += $1 } END { print s + 0 }')
[ -e "$dir/stop" ] && echo "soak: stopped early (SOAK_DIR/stop)"
expected=$((copy_rounds * $(wc -w <<<"$ctest_list")))
echo "soak: after: $(census)"
echo "soak: per test (runs, failures, slowest seconds):"
awk '{ n[$2]++; if ($3 != "Passed") f[$2]++; if ($4 > m[$2]) m[$2] = $4 }
     END { for (t in n) printf "  %-20s %4d runs, %d failed, slowest %.1f s\n", t, n[t], f[t], m[t] }' "$dir/results" | sort
status=0
if [ -n "$left" ]; then
  echo "soak: LEFT RUNNING after the runs:"
  ps -o pid,ppid,etime,args -p "$(paste -sd, <<<"$left")" || true
  status=1
fi
[ "$runs" -eq "$expected" ] || { echo "soak: $runs test runs recorded, $expected expected"; status=1; }
[ "$failures" -eq 0 ] || status=1
echo "soak: $rounds rounds x $copies copies ($copy_rounds copy-rounds run): $runs test runs, $failures failed, $(wc -w <<<"$left") processes left, $(((SECONDS - started) / 60)) min"
exit $status
