#!/usr/bin/env bash
# Source this file to run Windows programs under Wine in a fresh, private prefix:
#   . tools/wine_prefix.sh [DIR]     (DIR: where the prefix goes; default a new temporary one)
#   ... ctest / wine program.exe ...
#   wine_prefix_end                  (stops the prefix's wineserver, removes a temporary prefix)
# Measured pitfalls it avoids: Wine's 64-bit loader is not on PATH; Wine's
# helper processes started by the first program inherit its output pipe, so
# that ctest waits for them forever unless the prefix is started first with
# its streams closed; Mono and Gecko install dialogs; debug chatter; Debian's
# Wine not finding its own fonts (the window tests need them).
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export PATH="$PATH:/usr/lib/wine"
_wine_prefix_temporary=
if [ -n "${1:-}" ]; then
  export WINEPREFIX=$1
else
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/wine-prefix.XXXXXX")
  export WINEPREFIX
  _wine_prefix_temporary=$WINEPREFIX
fi
# A 64-bit prefix runs the 32-bit programs too (with wine32:i386 installed).
export WINEARCH=win64
wine64 wineboot --init </dev/null >/dev/null 2>&1
ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"

wine_prefix_end() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  if [ -n "$_wine_prefix_temporary" ]; then rm -rf "$_wine_prefix_temporary"; fi
}
