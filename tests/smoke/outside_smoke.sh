#!/usr/bin/env bash
# The real program in a real X server against other X clients: a paste with
# line breaks takes the first line; a box destroyed from outside counts as
# dismissed; the main window destroyed from outside ends the program with 0.
#   outside_smoke.sh PATH-TO-KOULE PATH-TO-CLIPBOARD-TOOL
set -euo pipefail
program=$1
clipboard=$2
source "$(dirname "$0")/smoke_lib.sh"

# Fonts pinned: the layout, and so where the clicks land, does not depend on the machine.
FONTCONFIG_FILE=$(font_set dejavu)
export FONTCONFIG_FILE LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb

start_xvfb

started=$(date +%s.%N)
"$program" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)

wait_windows 1
echo "the window showed after $(since "$started") s"
main=$(visible)
eval "$(xdotool getwindowgeometry --shell "$main")"
field() { xdotool mousemove $((X + 40)) $((Y + 34)) click 1; }
compute() { xdotool mousemove $((X + 140)) $((Y + 64)) click 1; }

# A spreadsheet cell: the number, CR LF, more. The field takes "2.5" only.
"$clipboard" own "$(printf '2.5\r\nnext line')" >"$work/owner" 2>"$work/owner.log" &
owner=$!
pids+=($owner)
owner_ready() { grep -q ready "$work/owner" 2>/dev/null; }
poll_until owner_ready || fail "the other program did not take the clipboard"
field
xdotool key ctrl+v ctrl+a ctrl+c
# The other program keeps the clipboard until the field's text, copied back
# by the program, has replaced it: the paste has been answered by then.
pasted=""
copied_back() { pasted=$("$clipboard" print 2>>"$work/clipboard-print.log") && [ "$pasted" = "2.5" ]; }
poll_until copied_back || fail "the clipboard holds '$pasted', not the field's '2.5'"
kill "$owner"

# The volume box destroyed by another client: the surface box follows, and
# after it the main window takes input again.
compute
volume=$(wait_box)
xdotool windowclose "$volume"
surface=$(wait_box "$volume")
wait_focus "$surface"
xdotool key Return
wait_gone "$surface"
wait_windows 1

# The main window destroyed while a box is open: the program ends, with 0.
compute
wait_box >/dev/null
xdotool windowclose "$main"
expect_exit_zero
echo "outside smoke test passed"
