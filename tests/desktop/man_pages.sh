#!/usr/bin/env bash
# Renders the built manual pages as man(1) shows them and checks that they
# read well: the English pages under the C locale without a warning and in
# plain ASCII; the Japanese pages without a warning, without a hyphenated
# word, and without a space between two Japanese characters that the source
# does not put there (a line break inside a sentence shows as one). Every
# option of each program's --help is in its manual page.
#   man_pages.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1"
pages="$2/packaging/man"
failed=0
fail() { echo "$*" >&2; failed=1; }

render() { # locale page -> rendered text on stdout, warnings into $err
  LC_ALL="$1" MANWIDTH=80 man --warnings -l "$2" 2>"$err"
}
err="$(mktemp)"
trap 'rm -f "$err"' EXIT

for page in zelk zelk-convert; do
  text="$(render C "$pages/en/$page.1")"
  [ -s "$err" ] && fail "en/$page.1 under the C locale warns: $(cat "$err")"
  grep -q "SYNOPSIS" <<<"$text" || fail "en/$page.1 renders no SYNOPSIS"
  if grep -nP '[^\x00-\x7f]' <<<"$text"; then fail "en/$page.1 is not plain ASCII under the C locale"; fi

  text="$(render C.UTF-8 "$pages/ja/$page.1")"
  [ -s "$err" ] && fail "ja/$page.1 warns: $(cat "$err")"
  grep -q "名前" <<<"$text" || fail "ja/$page.1 renders no 名前"
  if grep -n '‐' <<<"$text"; then fail "ja/$page.1 hyphenates a word"; fi
  source="$source_dir/packaging/man/ja/$page.1.in"
  while IFS= read -r pair; do
    grep -qF -- "$pair" "$source" || fail "ja/$page.1 shows a space that its source does not hold: '$pair'"
  done < <(grep -oP '[^\x00-\x7f] [^\x00-\x7f]' <<<"$text" | sort -u)
done

# Every option that a program's --help names is described in its manual
# page, in both languages.
for page in zelk zelk-convert; do
  program="$2/cli/zelk-convert"
  [ "$page" = zelk ] && program="$2/app/zelk"
  options="$(ZELK_LANG=en LC_ALL=C.UTF-8 "$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)"
  [ -n "$options" ] || fail "$page --help names no option"
  for lang in en ja; do
    text="$(render C.UTF-8 "$pages/$lang/$page.1")"
    for option in $options; do
      grep -qF -- "$option" <<<"$text" || fail "$lang/$page.1 does not describe $option"
    done
  done
done
exit "$failed"
