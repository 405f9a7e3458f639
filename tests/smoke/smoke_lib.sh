# Shared by the smoke tests; source it first thing. It gives a scratch folder
# ($work) removed at exit with every process listed in $pids, the private font
# sets, a private Xvfb, and polling for the program's windows (titled "koule").
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../fonts/font_sets.sh"
work=$(mktemp -d)
pids=()
# No session bus unless a test makes its own: the toolkit's accessibility
# bridge would otherwise look for whatever bus the machine offers (a stale one
# left by another program can keep it waiting for ever).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
unset AT_SPI_BUS_ADDRESS
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "${KEEP_LOG:-}" ] && cat "$work"/*.log >&2
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# font_set NAME: prints the fonts.conf of the private font set NAME, made once.
font_set() {
  [ -f "$work/fonts-$1/fonts.conf" ] || "$here/../fonts/make_font_set.sh" "$work/fonts-$1" $(font_set_files "$1")
  echo "$work/fonts-$1/fonts.conf"
}

# start_xvfb [OPTION...]: a private X server on a free display number, as DISPLAY.
start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$work/display")"
}

visible() { (xdotool search --onlyvisible --name '^koule$' 2>/dev/null || true); }

# Polls until exactly $1 of the program's windows are visible.
wait_windows() {
  for _ in $(seq 200); do
    [ "$(visible | wc -l)" -eq "$1" ] && return 0
    sleep 0.05
  done
  fail "expected $1 visible windows, saw $(visible | wc -l)"
}

# Polls until a visible window other than $main and $1 shows; prints it.
wait_box() {
  for _ in $(seq 200); do
    for w in $(visible); do
      if [ "$w" != "$main" ] && [ "$w" != "${1:-}" ]; then echo "$w"; return 0; fi
    done
    sleep 0.05
  done
  fail "no box appeared"
}

# Polls until window $1 is no longer visible.
wait_gone() {
  for _ in $(seq 200); do visible | grep -qx "$1" || return 0; sleep 0.05; done
  fail "window $1 stayed"
}

# Waits until the program ($app_pid) ends and expects exit code 0.
expect_exit_zero() {
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end"
  local code
  set +e
  wait "$app_pid"
  code=$?
  set -e
  app_pid=""
  [ "$code" -eq 0 ] || fail "exit code $code"
}
