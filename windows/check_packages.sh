#!/usr/bin/env bash
# What a Windows user does with the packages, under Wine in a fresh prefix, in
# a private Xvfb with openbox:
#   check_packages.sh ARCH VERSION SETUP.exe PORTABLE.zip
# The installer's language follows the user's: Czech, else English.
# For each install mode (/AllUsers, /CurrentUser): a silent install; the files,
# the Start menu shortcut and its target, the Add/Remove Programs entry; the
# program started through the shortcut shows its window and ends when closed;
# the silent uninstall its entry names; then, after a restart (which ends
# the uninstaller's own copy in %TEMP%), no file and no registry key more
# than before the install. The portable zip: started from its unpacked folder,
# it writes nothing outside it, neither files nor registry.
# Exits 77 (skipped) when this machine cannot run 32-bit programs (i686).
set -euo pipefail
arch=$1 version=$2
setup=$(realpath "$3")
zip=$(realpath "$4")
source_top=$(cd "$(dirname "$0")/.." && pwd)
# The smoke tests' library: a scratch folder ($work), every process started
# here (Wine's server and helpers included) ended at exit, and on a failure the
# logs, the X window tree and where the screenshot is.
source "$source_top/tests/smoke/smoke_lib.sh"
fail() { echo "FAIL ($arch): $*" >&2; exit 1; }

export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all HOME=$work/home
# No .NET or HTML engine prompts, no Linux menu entries made from the shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Debian's wine script takes the 32-bit loader whenever wine32 is installed;
# the 64-bit one starts 32-bit programs through it by itself.
export WINELOADER=/usr/lib/wine/wine64
wine=$WINELOADER
mkdir -p "$HOME"

stop_wine() { [ -d "$WINEPREFIX" ] && timeout 30 wineserver -k >/dev/null 2>&1 || true; }
at_exit+=(stop_wine)

if [ "$arch" = i686 ] && ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo "SKIP ($arch): this machine cannot run 32-bit programs (no 32-bit Wine, or a kernel without IA-32 support)"
  exit 77
fi

# In a bounded time, with no terminal for Wine's helper processes to keep.
run() { timeout "$@" </dev/null >>"$work/wine.log" 2>&1; }
# Waits until every program of the prefix has ended (the server with them).
settle() { run 60 wineserver -w || fail "Wine programs still running after 60 s"; }

start_xvfb
# Without a window manager Wine waits on every closed window.
openbox --sm-disable --startup "touch $work/wm-ready" >"$work/wm.log" 2>&1 &
pids+=($!)
poll_until test -e "$work/wm-ready" || fail "openbox did not start"

run 300 "$wine" wineboot -i || fail "the Wine prefix was not made"
settle
c=$WINEPREFIX/drive_c
# Debian's Wine does not find its own fonts; a Windows has its system fonts.
ln -sf /usr/share/wine/fonts/* "$c/windows/Fonts/"

# client_size WINDOW: "WxH" as the screen shows it.
client_size() { xwininfo -id "$1" | sed -n -E 's/^ +(Width|Height): //p' | paste -sd x; }
# The form as designed at 96 dpi, the fonts' text height 13.
form_size=284x112
user=$(ls "$c/users" | grep -vx Public | head -n 1)

# snapshot NAME: every path under C: and the name of every registry key and
# value (Wine itself rewrites some values' data on a restart). Taken with
# Wine's server down, as the server writes the registry files when it stops.
snapshot() {
  (cd "$c" && find . -mindepth 1 | sort) >"$work/$1.files"
  cat "$WINEPREFIX"/system.reg "$WINEPREFIX"/user.reg | sed -E 's/^(\[.*\]) [0-9]+$/\1/' |
    awk '/^\[/ { key = $0; print key; next }
         /^"|^@/ { if (match($0, /^("([^"\\]|\\.)*"|@)=/)) print key " " substr($0, 1, RLENGTH - 1) }' |
    sort >"$work/$1.registry"
}
# added BEFORE AFTER: what AFTER has that BEFORE had not. Wine lists the
# host's fonts in the registry whenever it finds new ones (fonts installed
# meanwhile on the machine): its own bookkeeping, not the program's.
added() {
  comm -13 "$work/$1.files" "$work/$2.files" | sed 's/^/file: /'
  comm -13 "$work/$1.registry" "$work/$2.registry" |
    grep -v -E '^\[Software\\\\(Microsoft\\\\Windows( NT)?\\\\CurrentVersion\\\\Fonts|Wine\\\\Fonts\\\\External Fonts)\]' |
    sed 's/^/registry: /'
}

# window: waits for the program's form (Wine names its X class after the
# .exe; the 1x1 windows of that class are Wine's helpers, the input method's
# among them) and prints its id.
window() {
  local w v
  for _ in $(seq 300); do
    w=""
    for v in $(xdotool search --onlyvisible --classname '^koule\.exe$' 2>/dev/null); do
      xwininfo -id "$v" 2>/dev/null | grep -q -E '^ +Width: ([2-9]|[1-9][0-9]+)$' && w=$v && break
    done
    [ -n "$w" ] && break
    sleep 0.1
  done
  [ -n "$w" ] || fail "no window of koule.exe larger than 1x1 mapped within 30 s"
  xwininfo -id "$w" | grep -q 'Map State: IsViewable' || fail "window $w is not viewable"
  echo "$w"
}

# close WINDOW: as a user does, Alt+F4 through the window manager; the
# program must end by itself.
close() {
  xdotool windowactivate --sync "$1" key --clearmodifiers alt+F4
  settle
}

# The target of a shell link: its LinkInfo's local base path.
link_target() {
  python3 - "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 0x14)[0]
pos = 0x4C
if flags & 1:  # HasLinkTargetIDList
    pos += 2 + struct.unpack_from("<H", data, pos)[0]
if not flags & 2:  # HasLinkInfo
    sys.exit("no LinkInfo")
base = pos + struct.unpack_from("<I", data, pos + 16)[0]
print(data[base:data.index(b"\0", base)].decode("mbcs" if sys.platform == "win32" else "latin-1"))
EOF
}

# The 32-bit installer writes per-machine keys to the 32-bit view.
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Koule'
machine_key='HKLM\'$uninstall_key
[ "$arch" = i686 ] && machine_key='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Koule'
programs=$c/'Program Files'
programs_win='C:\Program Files'
[ "$arch" = i686 ] && programs=$c/'Program Files (x86)' && programs_win='C:\Program Files (x86)'

# value KEY NAME: one value of the uninstall entry, as reg.exe prints it.
value() {
  "$wine" reg query "$1" /v "$2" 2>/dev/null </dev/null | tr -d '\r' |
    sed -n -E "s/^ +$2 +REG_[A-Z_]+ +//p"
}

check_mode() {
  local mode=$1 dir dir_win link key
  if [ "$mode" = AllUsers ]; then
    dir=$programs/Koule dir_win=$programs_win'\Koule'
    link=$c/ProgramData/Microsoft/Windows/'Start Menu'/Programs/Koule.lnk
    key=$machine_key
  else
    dir=$c/users/$user/AppData/Local/Programs/Koule
    dir_win='C:\users\'$user'\AppData\Local\Programs\Koule'
    link=$c/users/$user/AppData/Roaming/Microsoft/Windows/'Start Menu'/Programs/Koule.lnk
    key='HKCU\'$uninstall_key
  fi
  snapshot "before-$mode"

  run 120 "$wine" "$setup" /S "/$mode" || fail "/S /$mode: the installer failed"
  settle
  for f in koule.exe LICENSE.txt uninstall.exe; do
    [ -f "$dir/$f" ] || fail "/$mode: $dir_win\\$f not installed"
  done
  cmp -s "$dir/LICENSE.txt" <(sed 's/$/\r/' "$source_top/LICENSE") || fail "/$mode: LICENSE.txt is not the licence"
  [ -f "$link" ] || fail "/$mode: no Start menu shortcut ${link#$c/}"
  local target
  target=$(link_target "$link")
  [ "${target,,}" = "${dir_win,,}\\koule.exe" ] || fail "/$mode: the shortcut points at '$target'"

  local name shown publisher icon size location quiet
  name=$(value "$key" DisplayName)
  shown=$(value "$key" DisplayVersion)
  publisher=$(value "$key" Publisher)
  icon=$(value "$key" DisplayIcon)
  size=$(value "$key" EstimatedSize)
  location=$(value "$key" InstallLocation)
  quiet=$(value "$key" QuietUninstallString)
  [ "$name" = Koule ] || fail "/$mode: DisplayName '$name' in $key"
  [ "$shown" = "$version" ] || fail "/$mode: DisplayVersion '$shown', not $version"
  [ "$publisher" = "The Koule developers" ] || fail "/$mode: Publisher '$publisher'"
  [ "${icon,,}" = "${dir_win,,}\\koule.exe,0" ] || fail "/$mode: DisplayIcon '$icon'"
  [ "${location,,}" = "${dir_win,,}" ] || fail "/$mode: InstallLocation '$location'"
  # EstimatedSize is in KiB: the installed files' size, rounded up.
  local want_kib=$(( ($(cat "$dir"/* | wc -c) + 1023) / 1024 ))
  [ -n "$size" ] && [ $((size)) -ge $((want_kib - 4)) ] && [ $((size)) -le $((want_kib + 4)) ] ||
    fail "/$mode: EstimatedSize '$size', the files take $want_kib KiB"
  echo "/$mode: installed $(cd "$dir" && ls | tr '\n' ' ')in $dir_win ($want_kib KiB), shortcut ${link#$c/} -> $target"
  echo "/$mode: $key: DisplayName=$name DisplayVersion=$shown Publisher=$publisher DisplayIcon=$icon EstimatedSize=$((size)) KiB"

  run 30 "$wine" start "$(echo "${link#$c/}" | sed 's|^|C:\\|; s|/|\\|g')" || fail "/$mode: start through the shortcut failed"
  local w
  w=$(window)
  local size
  size=$(client_size "$w")
  echo "/$mode: started through the shortcut: window $w '$(xdotool getwindowname "$w")', $size"
  [ "$size" = "$form_size" ] || fail "/$mode: the window is $size, not $form_size"
  close "$w"

  # As a deployment tool does: the entry's own quiet command line.
  [[ "$quiet" =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "/$mode: QuietUninstallString '$quiet'"
  local args
  read -r -a args <<<"${BASH_REMATCH[2]}"
  run 120 "$wine" "${BASH_REMATCH[1]}" "${args[@]}" || fail "/$mode: the uninstaller failed"
  settle
  [ ! -e "$dir" ] || fail "/$mode: $dir_win is still there: $(ls "$dir")"
  [ ! -e "$link" ] || fail "/$mode: the shortcut is still there"
  run 30 "$wine" reg query "$key" && fail "/$mode: $key is still there"
  settle
  # The uninstaller ran from a copy in %TEMP% that Windows removes at the next
  # restart; restart, then compare with the state before the install. The
  # copy's folder itself is left empty there by that restart (NSIS asks for the
  # folder first), and is no file of ours.
  run 120 "$wine" wineboot -r || fail "restart failed"
  settle
  snapshot "after-$mode"
  local left
  left=$(added "before-$mode" "after-$mode" |
    grep -v -E "^file: \./users/$user/Temp/~nsu[0-9A-Za-z]*\.tmp$" || true)
  [ -z "$left" ] || fail "/$mode: left after uninstall and restart:"$'\n'"$left"
  grep -i -l koule "$WINEPREFIX"/*.reg && fail "/$mode: the registry still names koule"
  echo "/$mode: uninstalled silently ($quiet); after a restart no file or registry value more than before the install"
  # The empty folder the restart leaves would be the next run's.
  rm -rf "$c/users/$user/Temp/"~nsu*.tmp
}

# check_language LANG CAPTION: the installer, started as a user with that
# language starts it, speaks it from its first page (the licence) on.
check_language() {
  run 60 env LANG="$1" LC_ALL="$1" "$wine" "$setup" &
  local setup_pid=$! w=""
  for _ in $(seq 300); do
    w=$(xdotool search --onlyvisible --name "^$2 *$" 2>/dev/null | head -n 1) || true
    [ -n "$w" ] && break
    sleep 0.1
  done
  local seen
  seen=$(for v in $(xdotool search --onlyvisible --name . 2>/dev/null); do xdotool getwindowname "$v"; done |
    paste -sd '|') || true
  run 30 wineserver -k || true
  wait "$setup_pid" || true
  [ -n "$w" ] || fail "under $1 the installer's window is not '$2' (seen: $seen)"
  echo "language: under $1 the installer's window is '$2'"
}
check_language cs_CZ.UTF-8 "Instalace Koule"
check_language de_DE.UTF-8 "Koule Setup"  # neither Czech nor English: English

check_mode AllUsers
check_mode CurrentUser

# The portable zip: one folder with the program, the licence and the read-me.
top=koule-$version-$arch
listing=$(python3 -c 'import sys, zipfile; print(" ".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")
[ "$listing" = "$top/LICENSE.txt $top/README.txt $top/koule.exe" ] || fail "the zip holds: $listing"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$c"
settle
snapshot before-portable
run 30 "$wine" "C:\\$top\\koule.exe" &
w=$(window)
title=$(xdotool getwindowname "$w")
size=$(client_size "$w")
[ "$size" = "$form_size" ] || fail "portable: the window is $size, not $form_size"
close "$w"
snapshot after-portable
left=$(added before-portable after-portable | grep -v -F "file: ./$top/" || true)
[ -z "$left" ] || fail "the portable program wrote outside its folder:"$'\n'"$left"
echo "portable: $top/ ran from C:\\$top, window $w '$title', $size; nothing written outside its folder, nothing to the registry"
echo "$arch: installer and zip checked"
