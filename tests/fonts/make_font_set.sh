#!/usr/bin/env bash
# Makes a private font configuration holding only the given font files, so
# that a test sees the same fonts on every machine:
#   make_font_set.sh DIR FONT-FILE...   then FONTCONFIG_FILE=DIR/fonts.conf
# It keeps the Debian rules that classify families and list the preferred
# sans-serif faces, and none of the machine's or the user's own settings.
# A missing font file is an error naming it (./dev installs the packages).
set -euo pipefail
dir=$1
shift
mkdir -p "$dir/fonts" "$dir/cache"
rm -f "$dir/fonts/"*
for file in "$@"; do
  [ -f "$file" ] || { echo "font file $file is missing (install its package)" >&2; exit 1; }
  ln -sf "$file" "$dir/fonts/"
done
rules=/usr/share/fontconfig/conf.avail
{
  echo '<?xml version="1.0"?>'
  echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
  echo '<fontconfig>'
  echo "  <dir>$dir/fonts</dir>"
  echo "  <cachedir>$dir/cache</cachedir>"
  for rule in 30-metric-aliases 45-latin 49-sansserif 60-latin; do
    echo "  <include ignore_missing=\"yes\">$rules/$rule.conf</include>"
  done
  echo '</fontconfig>'
} >"$dir/fonts.conf"
