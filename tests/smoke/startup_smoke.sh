#!/usr/bin/env bash
# The real program started on fresh X servers, where it is the first and only
# client: it must never abort. Half the servers reset when their last client
# leaves (Xvfb's default), half exit then (-terminate), as xvfb-run's and
# display managers' servers do. Started in parallel lanes, so that the servers
# also start under load.
#   startup_smoke.sh PATH-TO-KOULE [STARTS]
set -euo pipefail
program=$1
starts=${2:-200}
lanes=4
source "$(dirname "$0")/smoke_lib.sh"
export FONTCONFIG_FILE=$(font_set dejavu) LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# Whether process $1 holds a connected Unix socket: its X connection, as the
# program opens no other socket before it.
x_connected() {
  local inode
  for inode in $(ls -l "/proc/$1/fd" 2>/dev/null | sed -n 's/.*socket:\[\([0-9]*\)\]$/\1/p'); do
    awk -v inode="$inode" '$7 == inode && $6 == "03" { found = 1 } END { exit !found }' /proc/net/unix && return 0
  done
  return 1
}
ended() { ! kill -0 "$1" 2>/dev/null; }
connected_or_ended() { x_connected "$1" || ended "$1"; }
window_or_ended() { [ -n "$(DISPLAY=$2 xdotool search --onlyvisible --name '^koule$' 2>/dev/null)" ] || ended "$1"; }

# lane N COUNT: COUNT starts, each on its own fresh server; one line per start:
# "<server option> <exit code>" (143: ended by us after its window showed).
lane() {
  local dir=$work/lane-$1 option code xvfb app display
  mkdir -p "$dir"
  for i in $(seq "$2"); do
    option=-noreset && [ $((i % 2)) -eq 0 ] && option=-terminate
    [ "$option" = -noreset ] && option=-reset  # Xvfb's default: reset when the last client leaves
    rm -f "$dir/display"
    exec 3>"$dir/display"
    if [ "$option" = -terminate ]; then
      Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -terminate >/dev/null 2>&1 &
    else
      Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    fi
    xvfb=$!
    exec 3>&-
    poll_until test -s "$dir/display" || fail "Xvfb did not start"
    display=":$(cat "$dir/display")"
    DISPLAY=$display "$program" >"$dir/app.log" 2>&1 &
    app=$!
    # Nothing else connects until the program has connected itself: the
    # test's own clients must not be the server's first (a -terminate server
    # would end when the first leaves).
    poll_until connected_or_ended "$app" || true
    if ! ended "$app"; then
      poll_until window_or_ended "$app" "$display" || true
      kill "$app" 2>/dev/null || true
    fi
    set +e
    wait "$app"
    code=$?
    set -e
    [ "$code" -ne 143 ] && sed "s/^/    /" "$dir/app.log" >&2
    echo "$option $code"
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  done
}

lane_pids=()
for n in $(seq "$lanes"); do
  lane "$n" $(((starts + lanes - 1) / lanes)) >"$work/results-$n" &
  lane_pids+=($!)
  pids+=($!)
done
for p in "${lane_pids[@]}"; do wait "$p"; done
cat "$work"/results-* >"$work/results"
total=$(wc -l <"$work/results")
aborts=$(awk '$2 == 134' "$work/results" | wc -l)
others=$(awk '$2 != 134 && $2 != 143' "$work/results" | wc -l)
echo "starts: $total, aborts: $aborts, other failures: $others"
awk '{ n[$1]++; if ($2 != 143) bad[$1]++ } END { for (o in n) printf "  %s: %d starts, %d failed\n", o, n[o], bad[o] }' "$work/results"
[ "$aborts" -eq 0 ] && [ "$others" -eq 0 ] || fail "the program did not start every time"
echo "startup smoke test passed"
