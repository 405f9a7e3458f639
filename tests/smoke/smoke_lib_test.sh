#!/usr/bin/env bash
# The smoke library's own promises, on a sample test that starts Xvfb, a
# program in the background and a daemon that leaves its process tree:
#  - failing, it prints the program's log, the X window tree and the path of
#    a PNG screenshot that outlives its scratch folder;
#  - failing, killed outright (as a CTest timeout kills) or running out of its
#    own deadline, it leaves no process running and no scratch folder.
#   smoke_lib_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SMOKE_LIB=$here/smoke_lib.sh SMOKE_FAILURES=$scratch/failures SAMPLE=$scratch
cat >"$scratch/sample_smoke.sh" <<'EOF'
#!/usr/bin/env bash
source "$SMOKE_LIB"
echo "the program's own words" >"$work/app.log"
start_xvfb
sleep 1000 &
pids+=($!)
(setsid sleep 1000 </dev/null >/dev/null 2>&1 &)
echo "$SMOKE_TAG" >"$SAMPLE/tag"
echo "$work" >"$SAMPLE/work"
case $1 in
  fail) fail "as planned" ;;
  hang) touch "$SAMPLE/ready"; sleep 1000 ;;
esac
EOF
chmod +x "$scratch/sample_smoke.sh"

failed=0
check() {  # WHAT CONDITION...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failed=1; fi
}
left() { grep -lzxF "SMOKE_TAG=$(cat "$scratch/tag")" /proc/[0-9]*/environ 2>/dev/null || true; }
# Whether the sample's processes and scratch folder are gone within 30 s.
all_gone() {
  local end=$((SECONDS + 30))
  while [ -n "$(left)" ] || [ -e "$(cat "$scratch/work")" ]; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# ---- a failure
status=0
"$scratch/sample_smoke.sh" fail 2>"$scratch/stderr" || status=$?
check "a failure exits 1" [ "$status" -eq 1 ]
check "it says why" grep -q "^FAIL: as planned$" "$scratch/stderr"
check "it prints the program's log" grep -q "the program's own words" "$scratch/stderr"
check "it prints the X window tree" grep -q "^---- X window tree of :[0-9]* (xwininfo -root -tree):" "$scratch/stderr"
check "the tree is the server's" grep -q "Root window id:" "$scratch/stderr"
shot=$(sed -n 's/^---- screenshot: \(.*\.png\) (and screen.xwd)$/\1/p' "$scratch/stderr")
check "it names a screenshot under SMOKE_FAILURES" [ "${shot#$SMOKE_FAILURES/}" != "$shot" ]
check "the screenshot is a PNG of the screen" \
  python3 -c 'import sys; d = open(sys.argv[1], "rb").read(24); sys.exit(not (d[:8] == b"\x89PNG\r\n\x1a\n" and d[16:24] == bytes.fromhex("0000040000000300")))' "$shot"
check "the log is kept beside it" grep -q "the program's own words" "$(dirname "$shot")/app.log"
check "nothing is left after a failure" all_gone

# ---- killed outright
rm -f "$scratch/ready"
"$scratch/sample_smoke.sh" hang 2>/dev/null &
sample=$!
end=$((SECONDS + 60))
until [ -e "$scratch/ready" ] || [ "$SECONDS" -ge "$end" ]; do sleep 0.1; done
check "the sample runs" [ -n "$(left)" ]
kill -KILL "$sample"
wait "$sample" 2>/dev/null || true
check "nothing is left after a kill" all_gone

# ---- its own deadline
status=0
SMOKE_DEADLINE=2 "$scratch/sample_smoke.sh" hang 2>"$scratch/stderr" || status=$?
check "running out of its deadline fails it" [ "$status" -ne 0 ]
check "it says so" grep -q "^FAIL: the test has run for 2 s without a result$" "$scratch/stderr"
check "with the diagnostics" grep -q "^==== end of diagnostics" "$scratch/stderr"
check "nothing is left after the deadline" all_gone

[ "$failed" -eq 0 ] && echo "smoke library test passed"
exit "$failed"
