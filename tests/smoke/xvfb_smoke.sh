#!/usr/bin/env bash
# The real program in a real X server (Xvfb), driven with xdotool:
#  1. without a display: one line on standard error, exit code 1; values from
#     the environment escaped; an unknown platform named as one;
#  2. the user's path: type a radius, click "Vypočti", dismiss the two result
#     boxes, click "KONEC", exit code 0;
#     a locale whose decimal point is empty; absurd densities;
#  3. the window's size and place over a matrix of font sets (as common Debian
#     desktops have them), densities (Xft.dpi as desktops set it) and with a
#     window manager (openbox), which must neither move nor resize it.
#   xvfb_smoke.sh PATH-TO-KOULE
set -euo pipefail
program=$1
source "$(dirname "$0")/smoke_lib.sh"
# Nothing from the caller's desktop reaches the program but what each row sets.
clean_env=(-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_ENABLE_HIGHDPI_SCALING -u QT_SCALE_FACTOR
           -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI -u QT_STYLE_OVERRIDE -u QT_QPA_PLATFORMTHEME)

# ---- 1. no display
for row in "-u DISPLAY|neither DISPLAY nor WAYLAND_DISPLAY is set" \
           "DISPLAY=:9999|cannot open the X display \":9999\" (DISPLAY)"; do
  set +e
  env "${clean_env[@]}" ${row%%|*} LC_ALL=C.UTF-8 "$program" >"$work/out" 2>"$work/err"
  code=$?
  set -e
  [ "$code" -eq 1 ] || fail "no display (${row%%|*}): exit code $code, not 1"
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF "${row#*|}" "$work/err" ||
    fail "no display (${row%%|*}): stderr was: $(cat "$work/err")"
done

# ---- 1b. values from the environment reach the terminal escaped; a platform
# the toolkit cannot start is named as what it is, not as a display
# expect_start_failure TEXT VARIABLE=VALUE...
expect_start_failure() {
  local text=$1 code
  shift
  set +e
  env "${clean_env[@]}" -u DISPLAY LC_ALL=C.UTF-8 XDG_RUNTIME_DIR="$work" "$@" "$program" >"$work/out" 2>"$work/err"
  code=$?
  set -e
  [ "$code" -eq 1 ] || fail "$(printf '%q ' "$@"): exit code $code, not 1; stderr: $(od -c "$work/err" | head -5)"
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF "$text" "$work/err" ||
    fail "$(printf '%q ' "$@"): stderr was: $(od -c "$work/err" | head -20)"
  if LC_ALL=C grep -q '[[:cntrl:]]' <(tr -d '\n' <"$work/err"); then
    fail "$(printf '%q ' "$@"): a control character on the terminal: $(od -c "$work/err" | head -20)"
  fi
}
expect_start_failure 'cannot open the X display "\x1B[2J\x1B]0;x\x07:99" (DISPLAY)' DISPLAY=$'\e[2J\e]0;x\a:99'
expect_start_failure 'cannot open the Wayland display "\x1B[2J\x1B]0;x\x07w" (WAYLAND_DISPLAY)' WAYLAND_DISPLAY=$'\e[2J\e]0;x\a''w'
expect_start_failure 'cannot start the window system "garbage" named by QT_QPA_PLATFORM: it is unknown or unavailable here' \
  DISPLAY=:9999 QT_QPA_PLATFORM=garbage
expect_start_failure 'cannot start the window system "\x1B[2J" named by QT_QPA_PLATFORM' QT_QPA_PLATFORM=$'\e[2J'

# ---- a private server on a free display number
start_xvfb

# Desktops announce their density in the X resources, as xrdb would.
set_density() {
  if [ "$1" = 96 ]; then
    xprop -root -remove RESOURCE_MANAGER
  else
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$1
"
  fi
}

# Waits until openbox has finished starting, as its --startup command tells:
# it sets _NET_SUPPORTING_WM_CHECK before it is ready, and a window mapped in
# between is left unmapped.
start_wm() {
  rm -f "$work/wm-ready"
  openbox --sm-disable --startup "touch $work/wm-ready" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  pids+=($wm_pid)
  poll_until test -e "$work/wm-ready" || fail "openbox did not start"
}
stop_wm() { kill "$wm_pid"; wait "$wm_pid" 2>/dev/null || true; wm_pid=""; }

# start FONT-SET [VARIABLE=VALUE]: starts the program on that font set (with
# the user's scaling variable) and waits for its window.
start() {
  local set=$1 fonts
  fonts=$(font_set "$set")
  env "${clean_env[@]}" LC_ALL=C.UTF-8 FONTCONFIG_FILE="$fonts" ${2:-} "$program" >"$work/app-$set.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  wait_windows 1
  main=$(visible)
  eval "$(xdotool getwindowgeometry --shell "$main")"
}

# Presses Enter on box $1 once it has the keyboard focus, and waits until it is gone.
dismiss() {
  wait_focus "$1"
  xdotool key Return
  wait_gone "$1"
}

# Clicks at the designed point ($1,$2) of the window, scaled as the window is.
click_at() {
  xdotool mousemove $((X + $1 * WIDTH / 284)) $((Y + $2 * HEIGHT / 112)) click 1
}

# Clicks "KONEC" and expects the program to end with exit code 0.
end_program() {
  click_at 241 88
  expect_exit_zero
}

expect_geometry() {  # WIDTH HEIGHT, always at 188,129
  [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] || fail "$row: window is ${WIDTH}x${HEIGHT}, not $1x$2"
  [ "$X" = 188 ] && [ "$Y" = 129 ] || fail "$row: window is at $X,$Y, not 188,129"
}

# ---- the toolkit's own messages quoting the environment reach the terminal
# escaped too (an unknown platform tried before X)
env "${clean_env[@]}" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=$'\e[2Jbad;xcb' FONTCONFIG_FILE="$(font_set dejavu)" "$program" \
  >"$work/app-platforms.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
wait_windows 1
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
if LC_ALL=C grep -q $'\e' "$work/app-platforms.log"; then fail "escape on the terminal: $(od -c "$work/app-platforms.log" | head -20)"; fi

# The user's path in the window at $X,$Y: 2.5 into the field, "Vypočti", both
# boxes dismissed, then KONEC with exit code 0.
users_path() {
  click_at 40 34                                    # into the entry field
  xdotool type --delay 20 "2.5"
  click_at 140 64                                   # "Vypočti"
  volume_box=$(wait_box)
  dismiss "$volume_box"
  surface_box=$(wait_box "$volume_box")
  dismiss "$surface_box"
  wait_windows 1
  end_program
}

# ---- 2. the user's path
row="dejavu, 96 dpi"
start dejavu
expect_geometry 284 112
users_path

# ---- a locale whose decimal point is empty (made with localedef from C.UTF-8's
# source): the program starts (no library meets the empty point: glibc's
# strtod would abort), computes with '.' and ends normally
mkdir "$work/locales"
sed 's/^decimal_point .*/decimal_point ""/' /usr/share/i18n/locales/C >"$work/locales/en_XX.src"
localedef -c -i "$work/locales/en_XX.src" -f UTF-8 "$work/locales/en_XX.UTF-8" >/dev/null 2>&1 ||
  [ -d "$work/locales/en_XX.UTF-8" ] || fail "localedef made no locale"
[ -z "$(LOCPATH="$work/locales" LC_ALL=en_XX.UTF-8 locale decimal_point 2>/dev/null)" ] || fail "the locale has a decimal point"
row="empty decimal point"
env "${clean_env[@]}" LOCPATH="$work/locales" LC_ALL=en_XX.UTF-8 FONTCONFIG_FILE="$(font_set dejavu)" "$program" \
  >"$work/app-empty-point.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
wait_windows 1  # fails at once, with the program's output, if it ended
main=$(visible)
eval "$(xdotool getwindowgeometry --shell "$main")"
expect_geometry 284 112
users_path
grep -q "Assertion" "$work/app-empty-point.log" && fail "$row: $(cat "$work/app-empty-point.log")"
# The fallback to '.' is said once.
[ "$(grep -c "decimal separator" "$work/app-empty-point.log")" -eq 1 ] || fail "$row: standard error: $(cat "$work/app-empty-point.log")"
echo "ok: $row"

# ---- absurd densities (QT_FONT_DPI): the window shows at once, on the screen,
# its font as large as fits, and works
for dpi in 100000 500000; do
  row="QT_FONT_DPI=$dpi"
  started=$(date +%s%N)
  start dejavu "QT_FONT_DPI=$dpi"
  echo "ok: $row: window ${WIDTH}x${HEIGHT} after $(( ($(date +%s%N) - started) / 1000000 )) ms"
  [ "$X" = 188 ] && [ "$Y" = 129 ] || fail "$row: window at $X,$Y"
  [ $((X + WIDTH)) -le 1024 ] && [ $((Y + HEIGHT)) -le 768 ] || fail "$row: window ${WIDTH}x${HEIGHT} past the screen"
  [ "$WIDTH" -ge 284 ] || fail "$row: window ${WIDTH}x${HEIGHT} smaller than at 96 dpi"
  end_program
done

# ---- a program file named ".hidden" has the empty title, on its window and its boxes
cp "$program" "$work/.hidden"
env "${clean_env[@]}" LC_ALL=C.UTF-8 FONTCONFIG_FILE="$(font_set dejavu)" "$work/.hidden" >"$work/app-hidden.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
titles() { for w in $(xdotool search --onlyvisible --pid "$app_pid" "" 2>/dev/null); do xprop -id "$w" _NET_WM_NAME; done | grep -v "not found" || true; }
titles_shown() { [ "$(titles | wc -l)" -eq "$1" ]; }
poll_until titles_shown 1 || fail ".hidden: the window did not show"
xdotool mousemove $((188 + 140)) $((129 + 64)) click 1  # "Vypočti" on the empty field: the error box
poll_until titles_shown 2 || fail ".hidden: the error box did not show"
[ "$(titles | sort -u)" = '_NET_WM_NAME(UTF8_STRING) = ' ] || fail "titles of .hidden: $(titles)"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

# ---- 3. size and place: font set, density, window manager -> client size
matrix=(
  "dejavu-all 96 none 284 112"
  "liberation 96 none 284 112"
  "noto 96 none 284 112"
  "freefont 96 none 284 112"
  # Without DejaVu: the installed sans-serif face by the measured rule, never a
  # mono or serif face (Liberation Sans 12 high, Noto Sans 15, FreeSans 11).
  "liberation-only 96 none 262 103"
  "noto-only 96 none 328 129"
  "freefont-only 96 none 240 95"
  "liberation 120 none ${SIZE_120:-350 138}"
  "noto 144 none ${SIZE_144:-437 172}"
  "liberation 96 openbox 284 112"
  "noto 144 openbox ${SIZE_144:-437 172}"
  # The user's own scaling, applied once, the window kept in place and on the screen.
  "dejavu-all 96 none 546 215 QT_SCALE_FACTOR=2"
  "dejavu-all 144 none 830 327 QT_SCALE_FACTOR=2"
  "dejavu-all 144 none 437 172 QT_ENABLE_HIGHDPI_SCALING=1"
  "dejavu-all 96 none 546 215 QT_SCREEN_SCALE_FACTORS=2"
  "dejavu-all 96 none 437 172 QT_SCREEN_SCALE_FACTORS=VNC-0=1.5;X=1"
)
for entry in "${matrix[@]}"; do
  read -r set dpi wm width height scaling <<<"$entry"
  row="$set, $dpi dpi, window manager: $wm${scaling:+, $scaling}"
  set_density "$dpi"
  [ "$wm" = openbox ] && start_wm
  start "$set" "$scaling"
  expect_geometry "$width" "$height"
  if [ "$wm" = openbox ]; then
    actions=$(xprop -id "$main" _NET_WM_ALLOWED_ACTIONS)
    case "$actions" in *_NET_WM_ACTION_MOVE*|*_NET_WM_ACTION_RESIZE*) fail "$row: the window manager allows $actions";; esac
    # Alt+drag, the window manager's own move, leaves the window where it is.
    xdotool mousemove $((X + 4)) $((Y + 100 * HEIGHT / 112)) keydown alt mousedown 1 \
      mousemove $((X + 60)) $((Y + 160)) mousemove $((X + 90)) $((Y + 190)) mouseup 1 keyup alt
    # Where it settles: the program puts back a change the window manager made.
    settled() { eval "$(xdotool getwindowgeometry --shell "$main")"; [ "$X,$Y,$WIDTH,$HEIGHT" = "188,129,$width,$height" ]; }
    poll_until settled || true
    expect_geometry "$width" "$height"
  fi
  end_program
  [ "$wm" = openbox ] && stop_wm
  echo "ok: $row: ${width}x${height} at 188,129"
done
echo "smoke test passed"
