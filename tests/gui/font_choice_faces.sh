#!/usr/bin/env bash
# font_choice_faces.sh TOOL EXPECTED: the stand-in chosen over the sweep of
# sizes and designed metrics must be the face recorded for the font set that
# FONTCONFIG_FILE names (the tables were recorded with the previous way of
# choosing, which opened every face through the toolkit's font database).
set -euo pipefail
"$1" | diff -u "$2" - || { echo "the stand-in differs from $2 (- recorded, + now)" >&2; exit 1; }
