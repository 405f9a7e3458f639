#!/usr/bin/env bash
# The real program under the window managers of small desktops (openbox,
# fluxbox, icewm, xfwm4), driven as a user and a pager would:
#  - the main window: every move, resize, maximise and full-screen action the
#    window manager offers leaves it 284x112 at 188,129;
#  - a box: minimise, maximise and full screen leave it shown; it belongs to
#    the main window (transient, a dialog, off the taskbar); its frame is
#    centred on the screen; Ctrl+C and Ctrl+Insert copy its text as a system
#    box does, into the real X clipboard.
# Prints one line per window manager and action with the geometry after it.
#   wm_smoke.sh PATH-TO-KOULE PATH-TO-WM-REQUEST [WM...]
set -euo pipefail
program=$1
request=$2
shift 2
wms=("$@")
[ ${#wms[@]} -gt 0 ] || wms=(openbox fluxbox icewm xfwm4)
source "$(dirname "$0")/smoke_lib.sh"
export FONTCONFIG_FILE=$(font_set dejavu) LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb HOME=$work
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI

start_xvfb

# The client area's place and size, as the screen shows it: "X Y W H".
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                          /^  Width/ { w = $NF } /^  Height/ { h = $NF } END { print x, y, w, h }'
}

# Starts window manager $1 and waits until it manages windows: it announces
# itself on the root window, and then takes a new window as its own.
start_wm() {
  case $1 in
    openbox) openbox --sm-disable ;;
    fluxbox) fluxbox -no-slit -no-toolbar ;;
    icewm) icewm ;;
    xfwm4) dbus-run-session -- xfwm4 --compositor=off ;;
  esac >"$work/wm-$1.log" 2>&1 &
  wm_pid=$!
  pids+=($wm_pid)
  announced() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
  poll_until announced || fail "$1 did not start"
  "$request" managed "$SMOKE_WAIT" || fail "$1 manages no new window"
}
stop_wm() {
  pkill -P "$wm_pid" 2>/dev/null || true  # the window manager under dbus-run-session
  kill "$wm_pid" 2>/dev/null || true
  wait "$wm_pid" 2>/dev/null || true
  xprop -root -remove _NET_SUPPORTING_WM_CHECK
}

# Whether window $1 stands at geometry $2 within the deadline: a window
# manager's change is undone by the program a moment later, later still on a
# busy machine.
at_geometry() { [ "$(client_geometry "$1")" = "$2" ]; }
settles_at() { poll_until at_geometry "$@"; }

# Whether window $1 loses every minimised, maximised and full-screen state within the deadline.
without_states() { ! xprop -id "$1" _NET_WM_STATE | grep -qE "HIDDEN|MAXIMIZED|FULLSCREEN"; }
leaves_states() { poll_until without_states "$1"; }

# The window must stand (again) at its place: a moment first for the window
# manager to act, then until it settles (either cannot fail a good program).
expect_main_in_place() {  # ACTION
  sleep 0.5
  settles_at "$main" "188 129 284 112" || true
  local g
  g=$(client_geometry "$main")
  printf '  %-8s %-28s %s\n' "$wm" "$1" "$g"
  [ "$g" = "188 129 284 112" ] || fail "$wm, $1: the window is at $g, not 188 129 284 112"
}

rule=---------------------------
expected_copy=$(printf '%s\nkoule\n%s\n%s\n%s\nOK   \n%s' "$rule" "$rule" "'abc' is not a valid floating point value." "$rule" "$rule")

for wm in "${wms[@]}"; do
  start_wm "$wm"
  "$program" >"$work/app-$wm.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  wait_windows 1
  main=$(visible)
  expect_main_in_place "shown"
  xdotool mousemove 228 163 click 1  # into the entry field: the window is active
  # The window manager's own bindings, then what a pager asks for.
  xdotool mousemove 200 220 keydown alt mousedown 1 mousemove 260 300 mousemove 300 340 mouseup 1 keyup alt
  expect_main_in_place "Alt+drag"
  xdotool mousemove 460 230 keydown alt mousedown 3 mousemove 520 300 mousemove 600 400 mouseup 3 keyup alt
  expect_main_in_place "Alt+right-drag"
  for key in alt+F10 alt+F11 alt+F7 alt+F8 super+Up; do
    # Keys the window manager does not take (yet) go to the entry field, where
    # arrows and Enter do nothing: a slow window manager weakens the step, never fails it.
    xdotool mousemove 228 163 click 1 key "$key" sleep 0.2 key Right Right Down Return
    expect_main_in_place "key $key"
  done
  "$request" "$main" state MAXIMIZED_VERT MAXIMIZED_HORZ
  expect_main_in_place "request maximise"
  "$request" "$main" state FULLSCREEN
  expect_main_in_place "request full screen"
  "$request" "$main" moveresize 0 0 600 400
  expect_main_in_place "request move and resize"
  xdotool windowmove "$main" 10 10
  expect_main_in_place "configure request"

  # A box: "abc" typed makes the error box.
  xdotool mousemove 228 163 click 1 key ctrl+a type "abc"
  xdotool mousemove 328 193 click 1
  box=$(wait_box)
  framed() { xprop -id "$box" _NET_FRAME_EXTENTS | grep -q "= "; }
  poll_until framed || fail "$wm: the box got no frame"
  xprop -id "$box" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$main")" || fail "$wm: the box is not transient for the main window"
  xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "$wm: the box is not a dialog"
  xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "$wm: the box has a taskbar entry"
  # Centred in the work area (the screen less the window manager's panels),
  # once the window manager has placed it.
  centred() {
    read -r bx by bw bh < <(client_geometry "$box")
    read -r left right top bottom < <(xprop -id "$box" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    cx=$(((bx - left) * 2 + left + bw + right)) cy=$(((by - top) * 2 + top + bh + bottom))  # twice the frame's centre
    read -r ax ay aw ah _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
    wx=$((2 * ax + aw)) wy=$((2 * ay + ah))
    [ $((cx - wx)) -ge -2 ] && [ $((cx - wx)) -le 2 ] && [ $((cy - wy)) -ge -2 ] && [ $((cy - wy)) -le 2 ]
  }
  poll_until centred ||
    fail "$wm: the framed box's centre is $((cx / 2)),$((cy / 2)), not the work area's $((wx / 2)),$((wy / 2))"
  printf '  %-8s %-28s %s %s %s %s, frame %s %s %s %s\n' "$wm" "box" "$bx" "$by" "$bw" "$bh" "$left" "$right" "$top" "$bottom"
  for copy in ctrl+c ctrl+Insert; do
    printf 'old' | xclip -selection clipboard
    # xclip takes the clipboard from a process of its own, a moment later:
    # it must own it before the key, or it takes it back from the copy.
    holds_old() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = old ]; }
    poll_until holds_old || fail "$wm: xclip did not take the clipboard"
    xdotool key --window "$box" "$copy" 2>/dev/null || xdotool key "$copy"
    copied() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$expected_copy" ]; }
    poll_until copied || fail "$wm: $copy copied: $(xclip -o -selection clipboard)"
  done
  for attempt in minimize "state MAXIMIZED_VERT MAXIMIZED_HORZ" "state FULLSCREEN" "state HIDDEN"; do
    "$request" "$box" $attempt
    sleep 0.5  # a moment for the window manager to act; what follows waits until the box is back
    shown() { visible | grep -qx "$box"; }
    poll_until shown || fail "$wm: the box is gone after $attempt"
    leaves_states "$box" || fail "$wm: the box stayed $attempt"
    settles_at "$box" "$bx $by $bw $bh" || fail "$wm: $attempt left the box at $(client_geometry "$box")"
    printf '  %-8s %-28s %s\n' "$wm" "box: $attempt" "$(client_geometry "$box")"
  done
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key --window "$box" Return 2>/dev/null || true
  wait_gone "$box"
  xdotool mousemove $((188 + 241)) $((129 + 88)) click 1
  expect_exit_zero
  stop_wm
  echo "ok: $wm"
done
echo "window manager smoke test passed"
