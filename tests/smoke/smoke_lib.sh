# Shared by the smoke tests; source it first thing. It gives:
#  - a scratch folder ($work), removed at exit;
#  - the end of every process the test started, at its exit, passed or
#    failed, and also when the test itself is killed (a CTest timeout): each
#    of them carries $SMOKE_TAG in its environment, daemons that leave the
#    test's process tree included (wineserver, the accessibility bus
#    launcher), and a guard outside that tree ends them once the test is gone;
#  - on a failure (fail, a command failing unexpectedly, the test running out
#    of its time): the logs in $work (the program's standard output and error
#    among them), the X window tree and a screenshot, all kept under
#    $SMOKE_FAILURES (default ${TMPDIR:-/tmp}/koule-smoke-failures);
#  - the private font sets, a private Xvfb, and waits for the program's
#    windows (titled "koule").
# Every wait is for something the test can see, bounded by one deadline
# generous enough for a loaded machine: $SMOKE_WAIT seconds (default 60).
# $SMOKE_DEADLINE (seconds; CMake sets it a little under the CTest timeout):
# the test fails by itself then, with the diagnostics, before CTest kills it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../fonts/font_sets.sh"
test_name=$(basename "$0" .sh)
work=$(mktemp -d "${TMPDIR:-/tmp}/koule-smoke.XXXXXX")
pids=()
SMOKE_WAIT=${SMOKE_WAIT:-60}
SMOKE_FAILURES=${SMOKE_FAILURES:-${TMPDIR:-/tmp}/koule-smoke-failures}
# Unique to this run of this test; every program started from here inherits it.
export SMOKE_TAG="$test_name.$$.$(date +%s%N)"
# No session bus unless a test makes its own: the toolkit's accessibility
# bridge would otherwise look for whatever bus the machine offers (a stale one
# left by another program can keep it waiting for ever).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
unset AT_SPI_BUS_ADDRESS

# Prints the processes carrying this test's tag (not this shell, nor a
# subshell of it: they were not started with the tag in their environment).
tagged() {
  local f
  for f in $(grep -lzxF "SMOKE_TAG=$SMOKE_TAG" /proc/[0-9]*/environ 2>/dev/null); do
    f=${f#/proc/}
    echo "${f%/environ}"
  done
}

# Ends every process carrying the tag: asked first, killed after 3 s.
stop_tagged() {
  local left end=$((SECONDS + 3))
  left=$(tagged)
  [ -n "$left" ] || return 0
  kill -TERM $left 2>/dev/null || true
  while [ "$SECONDS" -lt "$end" ]; do
    sleep 0.2
    left=$(tagged)
    [ -n "$left" ] || return 0
  done
  kill -KILL $left 2>/dev/null || true
}

# The diagnostics of a failure, on standard error, kept in a folder of their
# own that outlives the scratch folder. Once per test (the guard and the test
# may both get there).
diagnose() {
  mkdir "$work/.diagnosed" 2>/dev/null || return 0
  local dir log display=""
  # The display number the test's X server took (start_xvfb writes it there).
  [ -s "$work/display" ] && display=":$(cat "$work/display")"
  dir=$SMOKE_FAILURES/$test_name-$(date +%Y%m%d-%H%M%S)-$$
  mkdir -p "$dir"
  {
    echo "==== $test_name failed; diagnostics kept in $dir"
    while IFS= read -r log; do
      cp "$log" "$dir/$(echo "${log#$work/}" | tr / -)"
      echo "---- ${log#$work/} (last 150 lines):"
      tail -n 150 "$log"
    done < <(find "$work" -name '*.log' -type f | sort)
    echo "---- processes of the test:"
    local running
    running=$(tagged | paste -sd, -)
    [ -n "$running" ] && ps -o pid,ppid,stat,etime,args -p "$running" 2>/dev/null || echo "(none)"
    if [ -n "$display" ]; then
      if xwininfo -root -tree -display "$display" >"$dir/window-tree.txt" 2>&1; then
        echo "---- X window tree of $display (xwininfo -root -tree):"
        head -n 200 "$dir/window-tree.txt"
        echo "---- keyboard focus: $(DISPLAY=$display xdotool getwindowfocus -f 2>&1 | head -n 1)," \
          "active window: $(xprop -display "$display" -root _NET_ACTIVE_WINDOW 2>&1 | head -n 1)," \
          "pointer: $(DISPLAY=$display xdotool getmouselocation 2>&1 | head -n 1)"
      else
        echo "---- no X window tree: $(head -n 3 "$dir/window-tree.txt")"
      fi
    fi
    # Xvfb keeps its screen as an XWD file in $work/screen (-fbdir).
    if [ -f "$work/screen/Xvfb_screen0" ]; then
      cp "$work/screen/Xvfb_screen0" "$dir/screen.xwd"
      local why
      if why=$(python3 "$here/xwd_to_png.py" "$dir/screen.xwd" "$dir/screen.png" 2>&1); then
        echo "---- screenshot: $dir/screen.png (and screen.xwd)"
      else
        echo "---- screenshot: $dir/screen.xwd (no PNG: $why)"
      fi
    else
      echo "---- no screenshot: no Xvfb screen in this test"
    fi
    echo "==== end of diagnostics ($dir)"
  } >&2
}

# Commands a test adds to run at its end, after the diagnostics and before
# the processes are ended (a clean stop of its own).
at_exit=()
cleanup() {
  local status=$?
  trap - EXIT
  set +e
  # (77: the test skipped itself, saying why.)
  [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && diagnose
  for command in "${at_exit[@]}"; do $command; done
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  stop_tagged
  [ -n "${KEEP_LOG:-}" ] && find "$work" -name '*.log' -type f -exec cat {} + >&2
  [ -n "${guard_pid:-}" ] && kill "$guard_pid" 2>/dev/null
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
# Ended by a signal (the guard's deadline, Ctrl+C): the same clean-up.
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
fail() { echo "FAIL: $*" >&2; exit 1; }

# The guard: outside the test's process tree (CTest ends that tree on a
# timeout, but not the processes that left it), with no tag of its own. It
# fails the test at $SMOKE_DEADLINE, and ends the tagged processes and
# removes the scratch folder once the test is gone, however it went.
guard() {
  local test_pid=$1 deadline=""
  set +e
  export -n SMOKE_TAG
  [ -n "${SMOKE_DEADLINE:-}" ] && deadline=$((SECONDS + SMOKE_DEADLINE))
  while kill -0 "$test_pid" 2>/dev/null; do
    if [ -n "$deadline" ] && [ "$SECONDS" -ge "$deadline" ]; then
      deadline=""
      echo "FAIL: the test has run for $SMOKE_DEADLINE s without a result" >&2
      diagnose
      kill -TERM "$test_pid" 2>/dev/null || true
      stop_tagged  # whatever the test is waiting on, so that it gets to its clean-up
    fi
    sleep 0.5
  done
  stop_tagged
  rm -rf "$work"
}
guard_pid=$( (guard $$ </dev/null >/dev/null & echo $!) )

# font_set NAME: prints the fonts.conf of the private font set NAME, made once.
font_set() {
  [ -f "$work/fonts-$1/fonts.conf" ] || "$here/../fonts/make_font_set.sh" "$work/fonts-$1" $(font_set_files "$1")
  echo "$work/fonts-$1/fonts.conf"
}

# poll_until COMMAND...: runs COMMAND until it succeeds, false when it has
# not within $SMOKE_WAIT seconds.
poll_until() {
  local end=$((SECONDS + SMOKE_WAIT))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# since TIME: the seconds since TIME (as date +%s.%N gave it), to a tenth.
since() { awk -v from="$1" -v to="$(date +%s.%N)" 'BEGIN { printf "%.1f", to - from }'; }

# start_xvfb [OPTION...]: a private X server on a free display number, as
# DISPLAY; its screen readable as an XWD file for the diagnostics. It does not
# reset when its last client leaves (-noreset): the test's own short-lived
# clients (xdotool, xprop) would otherwise reset it whenever they connect
# before the program, and a program connecting during such a reset is turned
# away ("cannot open the X display"). Starts on servers that reset are
# startup_smoke.sh's own subject.
start_xvfb() {
  mkdir -p "$work/screen"
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$work/screen" -nolisten tcp -noreset "$@" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  poll_until test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$work/display")"
  # Answering, before the program is started on it.
  answers() { xprop -root -len 0 _XKB_RULES_NAMES >/dev/null 2>&1; }
  poll_until answers || fail "Xvfb on $DISPLAY does not answer"
}

visible() { (xdotool search --onlyvisible --name '^koule$' 2>/dev/null || true); }

# Whether the program ($app_pid) has ended.
program_ended() { [ -n "${app_pid:-}" ] && ! kill -0 "$app_pid" 2>/dev/null; }

windows_shown() { [ "$(visible | wc -l)" -eq "$1" ] || program_ended; }
# Waits until exactly $1 of the program's windows are visible.
wait_windows() {
  local start=$SECONDS
  poll_until windows_shown "$1" || true
  local seen
  seen=$(visible | wc -l)
  [ "$seen" -eq "$1" ] && return 0
  program_ended && fail "the program ended while $1 visible windows were expected (saw $seen)"
  fail "expected $1 visible windows, saw $seen after $((SECONDS - start)) s"
}

# Prints a visible window other than $main and $1; false if none.
other_window() {
  local w
  for w in $(visible); do
    if [ "$w" != "${main:-}" ] && [ "$w" != "${1:-}" ]; then echo "$w"; return 0; fi
  done
  return 1
}
box_shown() { other_window "$@" >/dev/null || program_ended; }
# Waits until a visible window other than $main and $1 shows; prints it.
wait_box() {
  poll_until box_shown "${1:-}" || true
  other_window "${1:-}" || fail "no box appeared"
}

window_gone() { ! visible | grep -qx "$1"; }
# Waits until window $1 is no longer visible.
wait_gone() { poll_until window_gone "$1" || fail "window $1 stayed"; }

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# Waits until window $1 has the keyboard focus (keys typed go to it).
wait_focus() { poll_until has_focus "$1" || fail "window $1 did not get the keyboard focus (it is on $(xdotool getwindowfocus 2>&1))"; }

# Waits until the program ($app_pid) ends and expects exit code 0.
expect_exit_zero() {
  poll_until program_ended || fail "the program did not end"
  local code
  set +e
  wait "$app_pid"
  code=$?
  set -e
  app_pid=""
  [ "$code" -eq 0 ] || fail "exit code $code"
}
