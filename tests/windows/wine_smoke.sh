#!/usr/bin/env bash
# The Windows program under Wine, in a private X server with openbox (without
# a window manager Wine waits 2 s on every closed window), in a fresh prefix.
# window_probe.exe reads the windows from another process, as a user sees them.
#   wine_smoke.sh koule.exe window_probe.exe sphere-eval.exe
# Under each locale of tests/locales (cs_CZ.UTF-8 last), at 144 and 96 dpi:
# the form's place and size and its controls, and that the font the prompt and
# the buttons draw with has a glyph for every character of their captions; then,
# at 96 dpi with LANG=cs_CZ.UTF-8: focus and keyboard rules, a radius giving both
# boxes with their texts (as sphere-eval.exe computes them), the error box
# with the stop icon, a changed separator announced, KONEC -> exit code 0;
# started maximised (show command 3), the form covers the screen.
set -euo pipefail
koule=$1 probe=$2 eval=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../smoke/smoke_lib.sh"
export LANG=cs_CZ.UTF-8 LC_ALL=
# cs_CZ.UTF-8 last: the keyboard and the boxes are tried in it.
mapfile -t locales < <(grep -v -e '^#' -e '^cs_CZ.UTF-8$' "$here/../locales")
grep -qx cs_CZ.UTF-8 "$here/../locales" || { echo "FAIL: tests/locales lacks cs_CZ.UTF-8" >&2; exit 1; }
locales+=(cs_CZ.UTF-8)
# The loader that fits the program (Wine's own script fails where 32-bit
# programs cannot run at all).
case $(file -b "$koule") in *x86-64*) wine=wine64 ;; *) wine=wine ;; esac
say() { echo "== $*"; }
# SMOKE_SHOTS=DIR keeps screenshots of the steps there: xwd's (x11-apps) where
# it is installed, else BMP files the probe takes through Wine.
shot() {
  [ -n "${SMOKE_SHOTS:-}" ] || return 0
  if command -v xwd >/dev/null; then
    xwd -root -silent >"$SMOKE_SHOTS/$1.xwd"
  else
    local file
    file=$(cd "$SMOKE_SHOTS" && pwd)/$1.bmp
    probe shot "Z:${file//\//\\}" || fail "no screenshot $1"
  fi
}

start_xvfb
# Pinned fonts for the faces Wine takes from the system (where its own lack a
# character set): fonts-dejavu-core only, which every Debian desktop has. Set
# before the prefix is made, as Wine keeps the list of the fonts it found.
FONTCONFIG_FILE=$(font_set dejavu)
export FONTCONFIG_FILE
# The prefix after the X server: its first start leaves Wine's desktop process
# running on the display it found, and one started without any makes every
# later window fail to be created.
source "$here/../../tools/wine_prefix.sh" "$work/prefix"
at_exit+=(wine_prefix_end)
openbox --startup "touch $work/openbox-ready" >"$work/openbox.log" 2>&1 &
pids+=($!)
poll_until test -e "$work/openbox-ready" || fail "openbox did not start"

probe() { "$wine" "$probe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
# Keys, then a moment for the program: what it must not do (open a box) has had
# its chance then. What it must do is waited for (expect_soon).
key() { xdotool key --delay 80 "$@"; sleep 0.4; }
expect() {  # expect WHAT GOT WANT
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
  echo "ok: $1: $2"
}
# expect_soon WHAT WANT COMMAND...: expect, on what COMMAND prints once the
# program has caught up with the keys (within the deadline).
expect_soon() {
  local what=$1 want=$2 got=""
  shift 2
  prints_want() { got=$("$@"); [ "$got" = "$want" ]; }
  poll_until prints_want "$@" || true
  expect "$what" "$got" "$want"
}
# Waits until no box is open.
expect_gone() { poll_until probe gone || fail "$1"; }
set_dpi() {
  wine64 reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1
}
start_program() {
  "$wine" "$koule" </dev/null >"$work/koule.log" 2>&1 &
  app_pid=$!
  probe form >"$work/form" || fail "no form appeared; the program said: $(head -c 2000 "$work/koule.log")"
  cat "$work/form"
}
# Waits for the program to end; its exit code must be 0.
expect_end() {
  poll_until program_ended || fail "the program did not end"
  local code=0
  wait "$app_pid" || code=$?
  expect "exit code" "$code" 0
}
field() { grep "^$1" "$work/form" | head -1; }
# The texts sphere-eval.exe gives for an entry, one box a line.
boxes_for() { printf '%s\n' "$2" | "$wine" "$eval" --separator "$1" 2>/dev/null | tr -d '\r' | grep -E '^(message|error)' | cut -f2; }
box_text() { probe box | grep '^text ' | sed 's/^text "\(.*\)"$/\1/'; }

# The text height of the face the form asks for ("MS Sans Serif", -11 px at
# 96 dpi) in the system's default character set: the form's size follows it.
# Wine's Central European "MS Sans Serif" has no 20 px size.
expected_text_height() {
  case "$1 $2" in
    *" 96") echo 13 ;;
    "cs_CZ.UTF-8 144") echo 16 ;;
    *" 144") echo 20 ;;
  esac
}
for locale in "${locales[@]}"; do
  export LANG=$locale
  for dpi in 144 96; do
    say "$locale, density $dpi dpi"
    set_dpi "$dpi"
    start_program
    expect "form place" "$(field window | cut -d' ' -f2-3)" "188 129"
    expect "popup without caption" "$(field popup)" "popup 1 caption 0 thickframe 0 enabled 1"
    expect "owner" "$(field owner)" 'owner TApplication "koule"'
    edit=$(grep '^control Edit' "$work/form")
    text_height=$(( $(echo "$edit" | cut -d' ' -f6) - 8 ))
    expect "text height" "$text_height" "$(expected_text_height "$locale" "$dpi")"
    scale() { echo $(( ($1 * text_height * 2 + 13) / 26 )); }  # rounded to nearest
    expect "client size" "$(field client | cut -d' ' -f4-5)" "$(scale 284) $(scale 112)"
    expect "entry field" "$(echo "$edit" | cut -d' ' -f3-7)" "$(scale 8) $(scale 24) $(scale 177) $((text_height + 8)) clientedge"
    expect "compute button" "$(grep '"Vypočti"' "$work/form" | cut -d' ' -f3-6)" "$(scale 96) $(scale 48) $(scale 89) $(scale 33)"
    expect "end button" "$(grep '"KONEC"' "$work/form" | cut -d' ' -f3-6)" "$(scale 216) $(scale 72) $(scale 50) $(scale 33)"
    prompt=$(grep '^control Static .* "Zadejte poloměr koule v centimetrech"$' "$work/form") || fail "no prompt"
    read -r _ _ x _ width _ <<<"$prompt"
    [ $((x + width)) -le "$(scale 284)" ] || fail "the prompt ($prompt) runs past the form's right edge"
    # The controls' own fonts, read in the program's process: every character
    # of the prompt's and the buttons' captions has a glyph. Under cs_CZ the
    # form's own face and size; elsewhere the face Wine gives for the Central
    # European character set, no taller than the form's text height.
    probe glyphs >"$work/glyphs" || fail "no glyphs: $(cat "$work/glyphs")"
    cat "$work/glyphs"
    for caption in "Zadejte poloměr koule v centimetrech" Vypočti KONEC; do
      line=$(grep -F "\"$caption\" face" "$work/glyphs") || fail "no font read for \"$caption\""
      expect "\"$caption\": characters without a glyph" "$(echo "$line" | sed -n 's/.* missing \([0-9]*\) .*/\1/p')" 0
      expect "\"$caption\": character set" "$(echo "$line" | sed -n 's/.* charset \([0-9]*\) .*/\1/p')" 238
      if [ "$locale" = cs_CZ.UTF-8 ]; then
        expect "\"$caption\": face and height" "$(echo "$line" | sed -n 's/.* face \("[^"]*"\) charset [0-9]* height \(-*[0-9]*\) .*/\1 \2/p')" \
          "\"MS Sans Serif\" $([ "$dpi" = 96 ] && echo -11 || echo -17)"
      fi
    done
    shot "form-$locale-$dpi"
    if [ "$locale" = cs_CZ.UTF-8 ] && [ "$dpi" = 96 ]; then break; fi
    key Tab Tab Return  # Edit1 -> Button1 -> Button2, pressed
    expect_end
  done
done

say "focus and keyboard"
focus() { probe focus | cut -d' ' -f2-; }
expect_soon "first focus" 'Edit "" selection 0 0' focus
key Return Escape  # press nothing in the entry field
expect_gone "a box is open"
key Tab;       expect_soon "Tab" 'Button "Vypočti" selection 0 0' focus
key Right;     expect_soon "Right on a button" 'Button "KONEC" selection 0 0' focus
key Down;      expect_soon "Down wraps" 'Edit "" selection 0 0' focus
key shift+Tab; expect_soon "Shift+Tab wraps" 'Button "KONEC" selection 0 0' focus
key Left;      expect_soon "Left on a button" 'Button "Vypočti" selection 0 0' focus
key Up;        expect_soon "Up on a button" 'Edit "" selection 0 0' focus

say "a radius: both boxes"
xdotool type --delay 80 "1,5"
key Return  # nothing
expect_gone "Enter in the entry field opened a box"
key Tab Return
mapfile -t want < <(boxes_for , "1,5")
probe box >"$work/box"
cat "$work/box"
shot volume
expect "volume" "$(grep '^text' "$work/box")" "text \"${want[0]}\""
expect "caption" "$(grep '^caption' "$work/box")" 'caption "koule"'
expect "no icon, OK default, centred, form disabled" "$(grep -E '^(icon|button|centred|form_enabled)' "$work/box" | tr '\n' ' ')" \
  'button "OK" default 1 icon none centred 1 form_enabled 0 '
key ctrl+c  # copies the box as a system box does, lines ended by CR LF
rule=---------------------------
expect "Ctrl+C" "$(probe clipboard)" \
  "clipboard \"$rule\\r\\nkoule\\r\\n$rule\\r\\n${want[0]}\\r\\n$rule\\r\\nOK   \\r\\n$rule\\r\\n\""
key Return
expect_soon "surface" "${want[1]}" box_text
key Escape
expect_gone "the box stayed"
expect_soon "focus back on the button" 'Button "Vypočti" selection 0 0' focus

say "an error: the stop icon"
key shift+Tab
expect_soon "focus selects all" 'Edit "1,5" selection 0 3' focus
xdotool type --delay 80 "abc"
key Tab Return
probe box >"$work/box"
cat "$work/box"
shot error
expect "error text" "$(grep '^text' "$work/box")" "text \"$(boxes_for , abc)\""
expect "stop icon, owned by the application window" "$(grep -E '^(icon|owner|form_enabled)' "$work/box" | tr '\n' ' ')" \
  'icon stop form_enabled 0 owner TApplication '
key Return
expect_gone "the error box stayed"

say "the separator changed in the regional settings"
wine64 reg add 'HKCU\Control Panel\International' /v sDecimal /d . /f </dev/null >/dev/null 2>&1
probe settings
key shift+Tab
xdotool type --delay 80 "2.5"
key Tab Return
mapfile -t want < <(boxes_for . "2.5")
expect_soon "volume with '.'" "${want[0]}" box_text
key Return
expect_soon "surface with '.'" "${want[1]}" box_text
key Return
expect_gone "the box stayed"

say "KONEC"
expect_soon "focus back on the button" 'Button "Vypočti" selection 0 0' focus
key Right Return
expect_end

say "show command 3: maximised"
"$wine" start /wait /max /unix "$koule" </dev/null >"$work/koule.log" 2>&1 &
app_pid=$!
probe form >"$work/form" || fail "no form appeared"
expect "maximised" "$(field window)" "window 0 0 $(xdpyinfo | sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')"
key Tab Tab Return
expect_end
