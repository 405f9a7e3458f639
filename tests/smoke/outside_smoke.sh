#!/usr/bin/env bash
# The real program in a real X server against other X clients: a paste with
# line breaks takes the first line; the primary selection pasted with the
# middle button, as UTF-8 and as Latin-1; a clipboard owner that never
# answers pastes nothing; a box destroyed from outside counts as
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

# Select All and Copy: another program then reads the field's text $1 from
# the clipboard. Whoever held the clipboard before keeps it until the
# program's copy has replaced it: what was sent before has been handled then.
expect_field() {
  local want=$1 pasted=""
  xdotool key ctrl+a ctrl+c
  copied_back() { pasted=$("$clipboard" print 2>>"$work/clipboard-print.log") && [ "$pasted" = "$want" ]; }
  poll_until copied_back || fail "the clipboard holds '$pasted', not the field's '$want'"
}
# own [own-silent] TEXT: another program takes the clipboard with TEXT.
own() {
  rm -f "$work/owner"
  "$clipboard" "$@" >"$work/owner" 2>>"$work/owner.log" &
  owner=$!
  pids+=($owner)
  owner_ready() { grep -q ready "$work/owner" 2>/dev/null; }
  poll_until owner_ready || fail "the other program did not take the clipboard"
}

# A clipboard owner that never answers: the paste gives up and pastes nothing.
# (First: once the program has held the clipboard, its later copies do not
# replace this owner's: a matter of X timestamps, the toolkit's.)
own own-silent never
field
xdotool key ctrl+v
kill "$owner"
# A spreadsheet cell: the number, CR LF, more. The field takes "2.5" only.
own own "$(printf '2.5\r\nnext line')"
xdotool key ctrl+v
expect_field 2.5
kill "$owner"

# The primary selection, pasted with the middle button into the emptied
# field: UTF-8 text, then text offered only as Latin-1 (STRING).
for offered in "3.25 UTF8_STRING 3.25" "$(printf '3\xe9') STRING $(printf '3\xc3\xa9')"; do
  read -r text target expected <<<"$offered"
  field
  xdotool key ctrl+a BackSpace
  printf '%s' "$text" | xclip -selection primary -target "$target"
  holds_primary() { [ "$(xclip -o -selection primary -target "$target" 2>/dev/null)" = "$text" ]; }
  poll_until holds_primary || fail "xclip did not take the primary selection"
  xdotool click 2
  expect_field "$expected"
done
# The program's own clipboard, pasted after the text: the toolkit answers.
xdotool key End ctrl+v
expect_field "$expected$expected"
xdotool key ctrl+a BackSpace
xdotool type 2.5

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
