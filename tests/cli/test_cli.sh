#!/usr/bin/env bash
# The command-line tool end to end: a conversion of the sample store, and the exit status and
# message of each way a run can end.
# Usage: test_cli.sh QB5TO7 SAMPLE_STORE
set -u
tool=$1
store=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
check() {  # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then echo "ok   $name"; passes=$((passes + 1)); else echo "FAIL $name"; failures=$((failures + 1)); fi
}

"$tool" "$store" -o "$work/export.xml" --log "$work/importlog.txt" >"$work/out.txt" 2>"$work/err.txt"
check "a conversion exits 0" test $? -eq 0
check "the export file is well-formed XML" xmllint --noout "$work/export.xml"
check "it holds the three collections" test "$(xmllint --xpath 'count(//Collection)' "$work/export.xml")" = 3
check "and the eight clips" test "$(xmllint --xpath 'count(//Clip)' "$work/export.xml")" = 8
check "the titles are UTF-8 on standard output" grep -q "Saving CLIP \[Café address\] to XML" "$work/out.txt"
check "the line the save rewrites is printed once, in its last form" \
  test "$(grep -c 'XML Nodes Remaining' "$work/out.txt")" = 1 -a "$(grep -A1 '^Writing output file$' "$work/out.txt" | tail -1)" = "0 XML Nodes Remaining"
check "the run ends with Operation Completed" grep -q '^Operation Completed$' "$work/out.txt"
check "no temporary file is left" test "$(ls "$work" | grep -c part)" = 0
check "the import log has its header and the run's entries" grep -q 'TfrmMain.cmdGoClick,Operation Completed' "$work/importlog.txt"
check "nothing on standard error" test ! -s "$work/err.txt"

"$tool" -q "$store" -o "$work/quiet.xml" --log "$work/importlog.txt" >"$work/out.txt" 2>&1
check "--quiet prints nothing" test $? -eq 0 -a ! -s "$work/out.txt"

"$tool" "$store" -o "$work/no/such/folder/export.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
check "a missing export folder exits 2" test $? -eq 2
check "with its warning" grep -q "Output Directory Does Not Exist!  Select another path, then try again." "$work/err.txt"

"$tool" "$work/no-store" -o "$work/export2.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
check "a missing data directory exits 2" test $? -eq 2
check "with its warning" grep -q "Data Directory Does Not Exist!  Select another path, then try again." "$work/err.txt"
check "and writes no file" test ! -e "$work/export2.xml"

"$tool" --codepage NO-SUCH-PAGE "$store" -o "$work/export3.xml" --log "$work/importlog.txt" >/dev/null 2>&1
check "an unknown code page exits 2" test $? -eq 2

"$tool" --no-such-option >/dev/null 2>&1
check "bad usage exits 2" test $? -eq 2

mkdir "$work/export4.xml"
"$tool" "$store" -o "$work/export4.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
check "a save that fails exits 1" test $? -eq 1
check "with the file error's message" grep -q "export4.xml" "$work/err.txt"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
