#!/usr/bin/env bash
# compare_outputs.sh GENERATOR COUNT REFERENCE PROGRAM... 
# Feeds COUNT generated entries to the sphere-eval REFERENCE and to each
# PROGRAM (each of the three may be a command with words, e.g. under an emulator) and
# fails unless every output is byte for byte the reference's.
set -euo pipefail
generator=$1 count=$2 reference=$3
shift 3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
$generator "$count" >"$dir/entries"
$reference --separator , <"$dir/entries" >"$dir/expected"
echo "$count entries, $(wc -l <"$dir/expected") output lines from $reference"
status=0
for program in "$@"; do
  $program --separator , <"$dir/entries" >"$dir/actual"
  if cmp -s "$dir/expected" "$dir/actual"; then
    echo "identical: $program"
  else
    echo "DIFFERENT: $program" >&2
    diff "$dir/expected" "$dir/actual" | head -20 >&2 || true
    status=1
  fi
done
exit $status
