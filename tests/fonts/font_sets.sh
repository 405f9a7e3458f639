# Font sets as common Debian desktops have them, for the tests. Source it,
# then: font_set_files NAME  prints the files of set NAME.
#   dejavu      fonts-dejavu-core only (every Debian desktop)
#   dejavu-all  with fonts-dejavu-extra (its condensed and oblique faces)
#   liberation  with fonts-liberation2 (pulled in by office suites and browsers)
#   noto        with fonts-noto-core
#   freefont    with fonts-freefont-ttf
# and systems where another package stands in for DejaVu (Debian's font
# configuration accepts them): each family's sans, serif and mono faces only.
#   liberation-only, noto-only (with a mono face from fonts-liberation2: Noto's is not in fonts-noto-core), freefont-only
FONT_SETS="dejavu dejavu-all liberation noto freefont liberation-only noto-only freefont-only"
font_set_files() {
  local t=/usr/share/fonts/truetype
  local core="$t/dejavu/DejaVuSans.ttf $t/dejavu/DejaVuSans-Bold.ttf $t/dejavu/DejaVuSerif.ttf $t/dejavu/DejaVuSansMono.ttf"
  case "$1" in
    dejavu) echo "$core" ;;
    dejavu-all) echo "$core $t/dejavu/DejaVuSansCondensed.ttf $t/dejavu/DejaVuSansCondensed-Bold.ttf $t/dejavu/DejaVuSans-ExtraLight.ttf $t/dejavu/DejaVuSans-Oblique.ttf $t/dejavu/DejaVuSansCondensed-Oblique.ttf" ;;
    liberation) echo "$core $t/liberation2/LiberationSans-Regular.ttf $t/liberation2/LiberationSans-Bold.ttf $t/liberation2/LiberationSerif-Regular.ttf" ;;
    noto) echo "$core $t/noto/NotoSans-Regular.ttf $t/noto/NotoSans-Bold.ttf $t/noto/NotoSerif-Regular.ttf" ;;
    freefont) echo "$core $t/freefont/FreeSans.ttf $t/freefont/FreeSansBold.ttf $t/freefont/FreeSerif.ttf" ;;
    liberation-only) echo "$t/liberation2/LiberationSans-Regular.ttf $t/liberation2/LiberationSans-Bold.ttf $t/liberation2/LiberationSerif-Regular.ttf $t/liberation2/LiberationMono-Regular.ttf" ;;
    noto-only) echo "$t/noto/NotoSans-Regular.ttf $t/noto/NotoSans-Bold.ttf $t/noto/NotoSerif-Regular.ttf $t/liberation2/LiberationMono-Regular.ttf" ;;
    freefont-only) echo "$t/freefont/FreeSans.ttf $t/freefont/FreeSansBold.ttf $t/freefont/FreeSerif.ttf $t/freefont/FreeMono.ttf" ;;
    *) echo "unknown font set $1" >&2; return 1 ;;
  esac
}
