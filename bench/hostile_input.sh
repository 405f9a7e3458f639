#!/usr/bin/env bash
# Hostile-input benchmark (not a test): time and peak memory of
#  - a paste of 1, 10 and 50 MB into the main window, and the click that follows
#    (bench/big_paste: the real window on the offscreen platform);
#  - sphere-eval on one 200 MB line and on 20 million short lines
#    (wall time and peak resident memory from /usr/bin/time -v);
#  - sphere-eval on a 10 MiB line of each character class, and on one written a
#    byte at a time (bench/eval_classes.py; some minutes).
# Goals: a 10 MB paste and its click each answer within 1 s with peak memory
# under 10x the text; sphere-eval within 3x its longest line.
#   bench/hostile_input.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
paste=$build/bench/big_paste
eval_tool=$build/tools/sphere-eval
for f in "$paste" "$eval_tool"; do [ -x "$f" ] || { echo "missing $f: build first" >&2; exit 1; }; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== paste into the entry field, then Vypočti"
for mb in 1 10 50; do LC_ALL=C.UTF-8 "$paste" "$mb" 2>/dev/null; done

# measure NAME INPUT: sphere-eval on INPUT, output discarded.
measure() {
  /usr/bin/time -v "$eval_tool" --separator , <"$2" >/dev/null 2>"$work/time" || true
  local wall rss
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
  printf '%-28s %10s   peak RSS %6d MB\n' "$1" "$wall" $((rss / 1024))
}

echo "== sphere-eval"
head -c 200000000 /dev/zero | tr '\0' '7' >"$work/line"
echo >>"$work/line"
measure "one 200 MB line" "$work/line"
rm "$work/line"
(yes '' || true) | head -n 20000000 >"$work/empty"
measure "20 M empty lines" "$work/empty"
rm "$work/empty"
(yes '2,5' || true) | head -n 20000000 >"$work/short"
measure "20 M lines \"2,5\"" "$work/short"

echo "== sphere-eval per character class"
python3 "$(dirname "$0")/eval_classes.py" --eval "$eval_tool"
