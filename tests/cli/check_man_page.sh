#!/usr/bin/env bash
# The manual page made from --help (help2man and packaging/qb5to7.h2m): shown by man without a
# warning, each section once, each example on a line of its own, defaults written as ~/...
# Usage: check_man_page.sh PAGE.1.gz
set -u
page=$1
failed=0
check() {  # check NAME CONDITION...
  local name=$1
  shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failed=1; fi
}
warnings=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
check "man shows it without warnings" test -z "$warnings"
[ -z "$warnings" ] || echo "$warnings"
text=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES "SEE ALSO"; do
  check "the section $section, once" test "$(grep -c "^$section\$" <<<"$text")" = 1
done
check "no heading of --help left inside a section" test "$(grep -ciE '^ +(exit status|examples):' <<<"$text")" = 0
check "the statuses told once" test "$(grep -cE '^ +3 +the +export +file' <<<"$text")" = 1
section() { awk -v name="$1" '/^[A-Z]/ { inside = ($0 == name); next } inside' <<<"$text"; }
check "each example on a line of its own" test "$(section EXAMPLES | grep -cE '^ +qb5to7 ')" = 3
check "the description told once" test "$(section DESCRIPTION | grep -c 'XML export file')" = 1
check "defaults written as ~/..." grep -q '~/.local/state/qb5to7/importlog.txt' <<<"$text"
check "no expanded home folder" test "$(grep -c "$HOME/" <<<"$text")" = 0
exit $failed
