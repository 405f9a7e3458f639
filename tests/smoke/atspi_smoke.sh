#!/usr/bin/env bash
# The real program on the accessibility bus (its own D-Bus session, Xvfb):
# a screen reader cannot act on the main window while a box is open.
#   atspi_smoke.sh PATH-TO-KOULE
set -euo pipefail
program=$1
source "$(dirname "$0")/smoke_lib.sh"
start_xvfb
fonts=$(font_set dejavu)

# Everything inside one private session bus; the program ends by the check's
# last press. The bus, the accessibility bus launcher it starts for the program
# and the launcher's own bus carry the test's tag: the clean-up ends them.
export PROGRAM=$program WORK=$work HERE=$here FONTS=$fonts SMOKE_WAIT
dbus-run-session -- bash -c '
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 FONTCONFIG_FILE="$FONTS" \
      QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0 "$PROGRAM" >"$WORK/app.log" 2>&1 &
  app=$!
  status=0
  /usr/bin/python3 "$HERE/atspi_check.py" || status=$?
  end=$((SECONDS + SMOKE_WAIT))
  while kill -0 $app 2>/dev/null && [ $SECONDS -lt $end ]; do sleep 0.05; done
  if kill -0 $app 2>/dev/null; then echo "FAIL: the program did not end" >&2; kill $app; exit 1; fi
  wait $app || { echo "FAIL: exit code $?" >&2; exit 1; }
  exit $status
'
