#!/usr/bin/env bash
# The real program on the accessibility bus (its own D-Bus session, Xvfb):
# a screen reader cannot act on the main window while a box is open.
#   atspi_smoke.sh PATH-TO-KOULE
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../fonts/font_sets.sh"
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
"$here/../fonts/make_font_set.sh" "$work/fonts" $(font_set_files dejavu)

# Everything inside one private session bus; the program ends by the check's last press.
export PROGRAM=$program WORK=$work HERE=$here
dbus-run-session -- bash -c '
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 FONTCONFIG_FILE="$WORK/fonts/fonts.conf" \
      QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0 "$PROGRAM" >"$WORK/app.log" 2>&1 &
  app=$!
  status=0
  /usr/bin/python3 "$HERE/atspi_check.py" || status=$?
  for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.05; done
  if kill -0 $app 2>/dev/null; then echo "FAIL: the program did not end" >&2; kill $app; exit 1; fi
  wait $app || { echo "FAIL: exit code $?" >&2; exit 1; }
  exit $status
'
