#!/usr/bin/env bash
# Low memory in the real program on a real X server: under each address-space
# limit (ulimit -v) the program starts, takes a paste of 10 MB and of 50 MB
# from another client, copies it (Select All, Copy), and another client reads
# the clipboard. Prints the table; fails when a step ends the program or hangs
# (each has a deadline), when a start fails with anything but a line saying
# memory is short, when a box says anything but "Out of memory.", and when
# the clipboard holds anything but the field's whole text, or nothing.
#   oom_x_smoke.sh PATH-TO-KOULE PATH-TO-CLIPBOARD-TOOL PATH-TO-WM-REQUEST [LIMIT-MB...]
set -euo pipefail
program=$1
clipboard=$2
wm_request=$3
shift 3
source "$(dirname "$0")/smoke_lib.sh"

# Fonts pinned: the layout, and so where the clicks land, does not depend on the machine.
FONTCONFIG_FILE=$(font_set dejavu)
export FONTCONFIG_FILE LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
limits=("$@")
[ ${#limits[@]} -gt 0 ] || limits=(60 80 100 105 110 115 120 125 130 140 160 180 200 250 300 400 700)
start_xvfb

for megabytes in 10 50; do
  head -c $((megabytes * 1000000)) /dev/zero | tr '\0' 7 >"$work/text$megabytes"
done

failed=0
row="" verdict=""
note() { row+="$1"; }
bad() { verdict+=" [$1]"; failed=1; }

alive() { kill -0 "$app_pid" 2>/dev/null; }
# How the program ended, once it has: "exit N" and its last line on standard
# error. Run in this shell (not in $(...)), which can wait for it; sets $outcome.
ended() {
  local code=0
  wait "$app_pid" 2>/dev/null || code=$?
  app_pid=""
  outcome="exit $code: $(grep -v '^$' "$work/app.log" | tail -n 1 | head -c 200)"
}
# Waits up to $1 seconds for the program to handle every event sent before.
answers() { "$wm_request" "$main" ping "$1"; }
box() { visible | grep -vx "$main" | head -n 1 || true; }

# The text of the box on screen (its own Ctrl+C), then the box dismissed.
box_text() {
  local shown=$1 said
  xdotool key ctrl+c
  answers 20 || { echo "no answer"; return; }
  said=$(timeout 20 "$clipboard" print 2>/dev/null | grep -o 'Out of memory\.' | head -n 1 || true)
  echo "${said:-another box}"
  xdotool key Return
  for _ in $(seq 100); do [ -z "$(box)" ] && break; sleep 0.05; done
}

# After a step: the program ended, hangs, shows a box (its text), or goes on;
# sets $outcome. (A box may come from the loop a moment after the answer.)
after_step() {
  local deadline=$1 shown
  if alive && answers "$deadline"; then
    sleep 0.5
    answers "$deadline" || true
  fi
  if ! alive; then ended; outcome="ENDED ($outcome)"; return; fi
  if ! answers "$deadline"; then outcome="HANG"; return; fi
  shown=$(box)
  if [ -n "$shown" ]; then outcome="box: $(box_text "$shown")"; return; fi
  outcome="done"
}

run() {
  local megabytes=$1 limit=$2 outcome expected got
  row=$(printf '%4d MB limit, %2d MB text: ' "$limit" "$megabytes") verdict=""
  (ulimit -v $((limit * 1024)); exec "$program") >"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  main=""
  for _ in $(seq 300); do
    main=$(visible | head -n 1)
    [ -n "$main" ] || ! alive && break
    sleep 0.1
  done
  if [ -z "$main" ]; then
    if alive; then
      note "start HANG (no window in 30 s)"
      bad "start hangs"
      kill -KILL "$app_pid"
      { wait "$app_pid"; } 2>/dev/null || true
    else
      ended
      note "start refused ($outcome)"
      # Our own line, or (below what the libraries need) the system loader's.
      [[ $outcome == "exit 1: koule: "*memory* || $outcome == "exit 127: "*"failed to map segment"* ]] ||
        bad "start ended without saying memory is short"
    fi
    echo "$row$verdict"
    return
  fi
  note "start ok; "
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + 40)) $((Y + 34)) click 1
  xdotool type --delay 20 12

  "$clipboard" own-file "$work/text$megabytes" >"$work/owner" 2>/dev/null &
  local owner=$!
  pids+=($owner)
  for _ in $(seq 200); do grep -q ready "$work/owner" 2>/dev/null && break; sleep 0.05; done
  xdotool key ctrl+v
  after_step 60
  kill "$owner" 2>/dev/null || true
  note "paste $outcome; "
  case $outcome in
    done) expected=$((megabytes * 1000000 + 2)) ;;
    "box: Out of memory.") expected=2 ;;
    *) bad "paste"; expected="" ;;
  esac
  if alive && [ -n "$expected" ]; then
    xdotool key ctrl+a ctrl+c
    after_step 60
    note "copy $outcome; "
    case $outcome in
      done) ;;
      "box: Out of memory.") expected="" ;;  # the clipboard keeps the box's text
      *) bad "copy"; expected="" ;;
    esac
  fi
  if alive && [ -n "$expected" ]; then
    local started=$SECONDS code=0
    timeout 60 "$clipboard" print >"$work/read" 2>/dev/null || code=$?
    got=$(stat -c %s "$work/read")
    if [ $code -eq 124 ]; then
      note "read HANG (no answer in 60 s)"
      bad "read hangs"
    elif [ "$got" -eq "$expected" ]; then
      note "read $got bytes in $((SECONDS - started)) s"
    elif [ "$got" -eq 0 ]; then
      note "read refused (nothing) in $((SECONDS - started)) s"
    else
      note "read $got bytes, not $expected"
      bad "read"
    fi
    after_step 60
    case $outcome in
      done) ;;
      "box: Out of memory.") note " (box: Out of memory.)" ;;
      *) note " then $outcome"; bad "after the read" ;;
    esac
  fi
  if alive; then
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
  fi
  app_pid=""
  echo "$row$verdict"
}

for megabytes in 10 50; do
  for limit in "${limits[@]}"; do
    run "$megabytes" "$limit"
  done
done
if [ $failed -ne 0 ]; then
  echo "FAIL: see the rows marked [...] above" >&2
  exit 1
fi
echo "low-memory X smoke test passed"
