#!/usr/bin/env bash
# The real program in a real X server: start it, type a radius, click
# "Vypočti", see the two result boxes appear and dismiss them, click "KONEC",
# and expect exit code 0.
#   xvfb_smoke.sh PATH-TO-KOULE
set -euo pipefail
program=$1
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "${KEEP_LOG:-}" ] && cat "$work/app.log" >&2
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A private server on a free display number.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$program" >"$work/app.log" 2>&1 &
app_pid=$!

# Polls until `xdotool search` finds exactly $1 visible windows titled "koule".
wait_windows() {
  for _ in $(seq 200); do
    count=$( (xdotool search --onlyvisible --name '^koule$' 2>/dev/null || true) | wc -l)
    [ "$count" -eq "$1" ] && return 0
    sleep 0.05
  done
  fail "expected $1 visible windows, saw ${count:-0}"
}

# Polls until a visible "koule" window other than the main one and $1 shows; prints it.
wait_box() {
  for _ in $(seq 200); do
    for w in $(xdotool search --onlyvisible --name '^koule$' 2>/dev/null || true); do
      if [ "$w" != "$main" ] && [ "$w" != "${1:-}" ]; then echo "$w"; return 0; fi
    done
    sleep 0.05
  done
  fail "no box appeared"
}

wait_windows 1
main=$(xdotool search --onlyvisible --name '^koule$')
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" = 284 ] && [ "$HEIGHT" = 112 ] || fail "window is ${WIDTH}x${HEIGHT}, not 284x112"
[ "$X" = 188 ] && [ "$Y" = 129 ] || fail "window is at $X,$Y, not 188,129"

xdotool mousemove $((X + 40)) $((Y + 34)) click 1      # into the entry field
xdotool type --delay 20 "2.5"
xdotool mousemove $((X + 140)) $((Y + 64)) click 1     # "Vypočti"
# Presses Enter on box $1 (it has the keyboard focus) and waits until it is gone.
dismiss() {
  sleep 0.2
  xdotool key Return
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name '^koule$' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.05
  done
  fail "box $1 stayed open"
}

volume_box=$(wait_box)
dismiss "$volume_box"
surface_box=$(wait_box "$volume_box")
dismiss "$surface_box"
wait_windows 1

xdotool mousemove $((X + 241)) $((Y + 88)) click 1     # "KONEC"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not end"; fi
set +e
wait "$app_pid"
code=$?
set -e
app_pid=""
[ "$code" -eq 0 ] || fail "exit code $code"
echo "smoke test passed"
