#!/usr/bin/env bash
# The real program in a Wayland session (weston's headless backend with
# XWayland):
#  - with both a compositor and an X server, it takes X, asks for its designed
#    place and size, and its boxes come up there too;
#  - a user's explicit QT_QPA_PLATFORM wins;
#  - with the compositor alone it runs on Wayland.
# The compositor places X windows itself: weston's shell ignores the asked-for
# position, so the test checks what the program asks for (WM_NORMAL_HINTS).
#   wayland_smoke.sh PATH-TO-KOULE
set -euo pipefail
program=$1
source "$(dirname "$0")/smoke_lib.sh"

mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
fonts=$(font_set dejavu)
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --socket=wl-koule --xwayland \
  --log="$work/weston.log" &
pids+=($!)
xwayland_listening() { grep -q "xserver listening on display" "$work/weston.log" 2>/dev/null; }
poll_until xwayland_listening || fail "weston did not start with XWayland"
x_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
[ -n "$x_display" ] || fail "weston did not start with XWayland"
echo "${x_display#:}" >"$work/display"  # the diagnostics' X server

start() {  # VARIABLES... : starts the program with them
  # The log emptied here, not by the background job whenever it gets to it:
  # the waits read it at once, and must not find the last run's lines.
  : >"$work/app.log"
  env -u QT_QPA_PLATFORM -u QT_ENABLE_HIGHDPI_SCALING LC_ALL=C.UTF-8 FONTCONFIG_FILE="$fonts" \
    WAYLAND_DISPLAY=wl-koule "$@" "$program" >>"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
}
stop() {
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended by itself: $(cat "$work/app.log")"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}
x_windows() { DISPLAY=$x_display xdotool search --onlyvisible --pid "$app_pid" --name '^koule$' 2>/dev/null || true; }
# Whether the program's window is up on Wayland: the compositor configured it
# and the program answered (the client's protocol log, WAYLAND_DEBUG=client).
on_wayland() { grep -q 'xdg_surface@[0-9]*\.ack_configure' "$work/app.log" || program_ended; }
wait_wayland_window() {
  poll_until on_wayland || true
  program_ended && fail "$1: the program ended: $(grep -v '^\[' "$work/app.log")"
  grep -q 'xdg_surface@[0-9]*\.ack_configure' "$work/app.log" || fail "$1: no window on Wayland"
}

# Both there: X it is, at the designed place and size as asked.
start DISPLAY="$x_display"
x_window_shown() { [ -n "$(x_windows)" ]; }
poll_until x_window_shown || true
main=$(x_windows | head -1)
[ -n "$main" ] || fail "no window on XWayland with both displays there"
hints=$(DISPLAY=$x_display xprop -id "$main" WM_NORMAL_HINTS)
grep -q "location: 188, 129" <<<"$hints" || fail "the window asks for no place at 188,129: $hints"
grep -q "size: 284 by 112" <<<"$hints" || fail "the window asks for another size: $hints"
stop

# The user's choice wins: no X window.
start DISPLAY="$x_display" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
wait_wayland_window "QT_QPA_PLATFORM=wayland"
[ -z "$(x_windows)" ] || fail "QT_QPA_PLATFORM=wayland was overridden"
stop

# The compositor alone: Wayland, and the program runs.
start DISPLAY= WAYLAND_DEBUG=client
wait_wayland_window "on Wayland"
grep -v '^\[' "$work/app.log" | grep -qi "could not\|failed" && fail "on Wayland: $(grep -v '^\[' "$work/app.log")"
stop
echo "wayland smoke test passed"
