#!/bin/bash
# Locales whose decimal point is a digit, a space or a no-break space, a
# character without a Windows-1250 form (the Arabic decimal separator, a
# zero-width space, the line separator, a right-to-left override) or empty,
# made here with localedef: the separator falls back to '.', and one line on
# standard error says so, in sphere-eval and in the runtime's own suite.
# usage: odd_separator_locales.sh SPHERE_EVAL DECIMAL_SEPARATOR_TEST
set -euo pipefail
sphere_eval=$1
suite=$2
# Under the sanitizers, their report of suppressed leaks would add lines to standard error.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# make_locale NAME POINT: en_US with POINT (e.g. <U0030>, or nothing) as its decimal point.
make_locale() {
  {
    echo 'comment_char %'
    echo 'escape_char /'
    for category in LC_IDENTIFICATION LC_CTYPE LC_COLLATE LC_TIME LC_MONETARY LC_MESSAGES LC_PAPER LC_NAME \
                    LC_ADDRESS LC_TELEPHONE LC_MEASUREMENT; do
      printf '%s\ncopy "en_US"\nEND %s\n' "$category" "$category"
    done
    printf 'LC_NUMERIC\ndecimal_point "%s"\nthousands_sep ""\ngrouping -1\nEND LC_NUMERIC\n' "$2"
  } >"$dir/$1.src"
  localedef -c -i "$dir/$1.src" -f UTF-8 "$dir/$1.UTF-8" || [ -d "$dir/$1.UTF-8" ]
}

failed=0
check() {  # check NAME WHAT ACTUAL EXPECTED
  if [ "$3" != "$4" ]; then
    printf '%s: %s: got %q, want %q\n' "$1" "$2" "$3" "$4"
    failed=1
  fi
}

nbsp=$(printf '\302\240')
arabic=$(printf '\331\253') zwsp=$(printf '\342\200\213') lsep=$(printf '\342\200\250') rlo=$(printf '\342\200\256')
for row in "xx_DIGIT '<U0030>' 0" "xx_SPACE '<U0020>' ' '" "xx_NBSP '<U00A0>' \$nbsp" \
           "xx_ARABIC '<U066B>' \$arabic" "xx_ZWSP '<U200B>' \$zwsp" "xx_LSEP '<U2028>' \$lsep" "xx_RLO '<U202E>' \$rlo" \
           "xx_EMPTY '' ''"; do
  eval "set -- $row"
  name=$1 code=$2 symbol=$3
  make_locale "$name" "$code"
  [ "$(LOCPATH=$dir LC_ALL=$name.UTF-8 locale decimal_point)" = "$symbol" ] || { echo "$name: localedef made no such locale"; exit 1; }
  out=$(printf '10\n2.5\n' | LOCPATH=$dir LC_ALL=$name.UTF-8 "$sphere_eval" 2>"$dir/err")
  check "$name" "first answer" "$(sed -n 1p <<<"$out")" $'message\tObjem koule je 4186.66666666667 metru krychlových.'
  check "$name" "second answer" "$(grep -c '^message	Objem koule je 65.4166666666667 ' <<<"$out")" 1
  check "$name" "lines on standard error" "$(wc -l <"$dir/err")" 1
  grep -q "'.' is used instead" "$dir/err" || { echo "$name: standard error: $(cat "$dir/err")"; failed=1; }
  # The option's check refuses the same characters.
  printf '1\n' | "$sphere_eval" --separator "$symbol" >/dev/null 2>&1 && { echo "$name: --separator accepted"; failed=1; }
  LOCPATH=$dir SPHERE_ODD_LOCALE=$name.UTF-8 SPHERE_ODD_SYMBOL=$symbol "$suite" --gtest_filter='DecimalSeparator.RefusesAnUnusableSymbol' \
    || failed=1
done
exit $failed
