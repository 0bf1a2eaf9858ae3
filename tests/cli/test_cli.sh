#!/usr/bin/env bash
# The command-line tool end to end: a conversion of the sample store, and the exit status and
# message of each way a run can end.
# Usage: test_cli.sh QB5TO7 SAMPLE_STORE
set -u
tool=$1
store=$2
work=$(mktemp -d)
trap 'umount "$work/v" "$work/fat" "$work/locked" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
passes=0
check() {  # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then echo "ok   $name"; passes=$((passes + 1)); else echo "FAIL $name"; failures=$((failures + 1)); fi
}

# A store that loses nothing: the sample without its collection with the damaged item.
clean="$work/clean"
mkdir "$clean"
cp -r "$store/Long-Term" "$clean/"

"$tool" -v "$store" -o "$work/export.xml" --log "$work/importlog.txt" >"$work/out.txt" 2>"$work/err.txt"
check "a conversion that lost an item exits 3" test $? -eq 3
check "the export file is well-formed XML" xmllint --noout "$work/export.xml"
check "it holds the three collections" test "$(xmllint --xpath 'count(//Collection)' "$work/export.xml")" = 3
check "and the eight clips" test "$(xmllint --xpath 'count(//Clip)' "$work/export.xml")" = 8
check "-v: the titles are UTF-8 on standard output" grep -q "Saving CLIP \[Café address\] to XML" "$work/out.txt"
check "-v: the line the save rewrites is printed once, in its last form" \
  test "$(grep -c 'XML Nodes Remaining' "$work/out.txt")" = 1 -a "$(grep -A1 '^Writing output file$' "$work/out.txt" | tail -1)" = "0 XML Nodes Remaining"
check "-v: the run ends with Operation Completed" test "$(tail -1 "$work/out.txt")" = "Operation Completed"
check "no temporary file is left" test "$(ls "$work" | grep -c part)" = 0
check "the import log has its header and the run's entries" grep -q 'TfrmMain.cmdGoClick,Operation Completed' "$work/importlog.txt"
check "the summary on standard error says what was lost and where the import log is" \
  test "$(head -1 "$work/err.txt")" = "qb5to7: Exported 8 clips in 3 collections to \"$work/export.xml\".  Lost: 1 item left out of its clip.  The import log \"$work/importlog.txt\" tells why.  \"$work/lost-clips.txt\" names each loss."
lost_line='Collection "Short-Term" (Short-Term), clip "Damaged item", its "CF_TEXT" item: _COLL.QB4 holds its record with an unknown kind of storage (7).'
check "then the lost item, by its clip's title, on standard error" \
  test "$(tail -n +2 "$work/err.txt")" = "qb5to7:   $lost_line"
check "lost-clips.txt beside the import log holds the whole report" \
  test "$(cat "$work/lost-clips.txt")" = "What was lost, 1 entry, in the order the store was read:
$lost_line"

"$tool" "$store" -o "$work/export.xml" --log "$work/importlog.txt" >"$work/out.txt" 2>"$work/err.txt"
check "by default: the same exit status" test $? -eq 3
cat >"$work/expected.txt" <<'OUT'
Loading collection [Long-Term]
Collection [Long-Term] has 1 clips
  Loaded [1] clips
Loading collection [Recipes]
Collection [Recipes] has 1 clips
  Loaded [1] clips
Loading collection [Short-Term]
Collection [Short-Term] has 6 clips
  Loaded [6] clips
Results: [8] clips loaded successfully, [0] clips skipped due to errors.
OUT
check "by default: the collection lines and the results on standard output" cmp -s "$work/out.txt" "$work/expected.txt"
check "by default: the summary of the loss on standard error" grep -q "^qb5to7: Exported 8 clips in 3 collections .*Lost: 1 item" "$work/err.txt"

"$tool" "$clean" -o "$work/clean.xml" --log "$work/importlog.txt" >"$work/out.txt" 2>"$work/err.txt"
check "a conversion that lost nothing exits 0" test $? -eq 0
check "its summary is the last line of standard output" \
  test "$(tail -1 "$work/out.txt")" = "Exported 2 clips in 2 collections to \"$work/clean.xml\"."
check "nothing on standard error" test ! -s "$work/err.txt"
check "nothing lost: no loss report, the last run's removed" test ! -e "$work/lost-clips.txt"

# Twelve lost items: ten on standard error, then how many more; all of them in the file.
many="$work/many-lost"
mkdir -p "$many"
for i in 01 02 03 04 05 06 07 08 09 10 11 12; do cp -r "$store/Short-Term" "$many/S$i"; done
mkdir -p "$work/many-log"
"$tool" -q "$many" -o "$work/many.xml" --log "$work/many-log/importlog.txt" >/dev/null 2>"$work/err.txt"
check "twelve losses: ten lines and '... and 2 more' after the summary" \
  test "$(grep -c '^qb5to7:   Collection ' "$work/err.txt")" = 10 -a "$(tail -1 "$work/err.txt")" = "qb5to7:   ... and 2 more"
check "the file lists all twelve" test "$(grep -c '^Collection "Short-Term" (S[0-9]*), clip "Damaged item"' "$work/many-log/lost-clips.txt")" = 12

# A loss report that would be one of the store's files by a second name is refused at the start.
hl="$work/hl-store"
cp -r "$store" "$hl"
mkdir -p "$work/hl-log"
ln "$hl/Short-Term/_COLL.QB4" "$work/hl-log/lost-clips.txt"
"$tool" -q "$hl" -o "$work/hl.xml" --log "$work/hl-log/importlog.txt" >/dev/null 2>"$work/err.txt"
check "a loss report that is a file of the store is refused (exit 2)" test $? -eq 2
check "with the loss report named in the warning" grep -q 'The loss report ".*lost-clips.txt" is a file of more than one name' "$work/err.txt"
check "and nothing is written" test ! -e "$work/hl.xml" -a ! -e "$work/hl-log/importlog.txt" -a "$(cmp "$hl/Short-Term/_COLL.QB4" "$store/Short-Term/_COLL.QB4" && echo same)" = same

# A title with a line break: one line by default, the window's lines with -v.
broken="$work/broken"
cp -r "$clean" "$broken"
python3 - "$broken/Long-Term/_COLL.QB4" <<'PY'
import sys
p = sys.argv[1]
d = open(p, 'rb').read()
open(p, 'wb').write(d.replace(b'\x09Long-Term', b'\x09Long\r\nTer', 1))
PY
"$tool" "$broken" -o "$work/broken.xml" --log "$work/importlog.txt" >"$work/out.txt" 2>/dev/null
check "by default a line break in a title is a space" grep -qx "Collection \[Long Ter\] has 1 clips" "$work/out.txt"
"$tool" -v "$broken" -o "$work/broken.xml" --log "$work/importlog.txt" >"$work/out.txt" 2>/dev/null
check "-v keeps the line break of the window's line" grep -q $'^Collection \\[Long\r$' "$work/out.txt"

"$tool" -q "$clean" -o "$work/quiet.xml" --log "$work/importlog.txt" >"$work/out.txt" 2>&1
check "--quiet prints nothing when nothing was lost" test $? -eq 0 -a ! -s "$work/out.txt"
"$tool" -q "$store" -o "$work/quiet.xml" --log "$work/importlog.txt" >"$work/out.txt" 2>"$work/err.txt"
check "--quiet still tells a loss on standard error" test $? -eq 3 -a ! -s "$work/out.txt" -a "$(grep -c 'Lost: ' "$work/err.txt")" = 1

"$tool" "$store" -o "$work/no/such/folder/export.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
check "a missing export folder exits 2" test $? -eq 2
check "with its warning naming the folder" \
  grep -qxF "qb5to7: The export folder \"$work/no/such/folder\" does not exist.  Select another path, then try again." "$work/err.txt"

"$tool" "$work/no-store" -o "$work/export2.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
check "a missing data directory exits 2" test $? -eq 2
check "with its warning naming it" \
  grep -qxF "qb5to7: The data directory \"$work/no-store\" does not exist.  Select another path, then try again." "$work/err.txt"
check "and writes no file" test ! -e "$work/export2.xml"

# --- The wrong folder: nothing is exported, and the folder meant is named. ---
mkdir -p "$work/above/Quillbox5" "$work/unrelated/docs/html"
cp -r "$store" "$work/above/Quillbox5/Data"
echo "not a store" >"$work/unrelated/docs/readme"
# wrong NAME DATA_DIR EXPECTED_END: exits 2, writes no export, says so naming the folder.
wrong() {
  local name=$1 dir=$2 ending=$3
  rm -f "$work/wrong.xml"
  "$tool" "$dir" -o "$work/wrong.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
  local rc=$?
  check "$name: exits 2" test $rc -eq 2
  check "$name: writes no export" test ! -e "$work/wrong.xml"
  check "$name: says so, naming the folder" grep -qF "\"$dir\"" "$work/err.txt"
  check "$name: and the one meant, if any" grep -qF -- "$ending" "$work/err.txt"
}
wrong "a folder above the data directory" "$work/above" "Did you mean \"$work/above/Quillbox5/Data\"?"
wrong "a collection folder" "$store/Short-Term" "Did you mean \"$store\"?"
wrong "an unrelated folder" "$work/unrelated" "so no export file was written.  Select the folder that holds one folder per collection, then try again."
wrong "the collection file" "$store/Short-Term/_COLL.QB4" "is not a folder.  Did you mean \"$store\"?  Select another path, then try again."

# The suggestion names the root of the store, also for a path given relative to the current folder.
for given in examples/store/Long-Term/Recipes/_COLL.QB4 examples/store/Long-Term/Recipes; do
  (cd "$store/../.." && "$tool" "$given" -o "$work/wrong.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt")
  check "$given: exits 2" test $? -eq 2
  check "$given: the store's root is meant" grep -qF 'Did you mean "examples/store"?' "$work/err.txt"
done

# --- Part of a store: converted as asked, told before anything is written and in the summary. ---
"$tool" "$store/Long-Term" -o "$work/part.xml" --log "$work/part-log.txt" >"$work/out.txt" 2>"$work/err.txt"
check "a collection folder with collections below: exits 0" test $? -eq 0
check "and exports what lies below it" test "$(xmllint --xpath 'count(//Clip)' "$work/part.xml")" = 1
check "the warning names the store's root and its counts" test "$(cat "$work/err.txt")" = \
  "qb5to7: warning: \"$store/Long-Term\" is part of the store at \"$store\" (3 collections, 8 clips): its own collection is not read, and only 1 collection below it is converted (1 clip).  To convert the whole store, give \"$store\"."
check "the summary says so" grep -qxF "Exported 1 clip in 1 collection to \"$work/part.xml\".  The data directory is part of the store at \"$store\"." "$work/out.txt"
# The warning comes before anything is written: a refused export folder still shows it first.
"$tool" "$store/Long-Term" -o "$work/no/such/part.xml" --log "$work/part-log.txt" >/dev/null 2>"$work/err.txt"
check "the warning precedes the run's own refusal" grep -q "^qb5to7: warning: .* is part of the store at" <(head -1 "$work/err.txt")
mkdir -p "$work/beside/Plain"
cp -r "$store/Short-Term" "$work/beside/"
cp -r "$store/Long-Term/Recipes" "$work/beside/Plain/"
"$tool" -q "$work/beside/Plain" -o "$work/part.xml" --log "$work/part-log.txt" 2>"$work/err.txt"
check "a folder beside collection folders: exits 0" test $? -eq 0
check "with the warning naming the folder above" grep -qxF "qb5to7: warning: \"$work/beside/Plain\" is part of the store at \"$work/beside\" (1 collection, 6 clips): only 1 collection below it is converted (1 clip).  To convert the whole store, give \"$work/beside\"." "$work/err.txt"
"$tool" -q "$store" -o "$work/part.xml" --log "$work/part-log.txt" 2>"$work/err.txt"
check "the whole store gets no such warning" test "$(grep -c 'part of the store' "$work/err.txt")" = 0

# --- --verify: the export read back with an XML parser. ---
"$tool" --verify "$store" -o "$work/verified.xml" --log "$work/part-log.txt" >"$work/out.txt" 2>"$work/err.txt"
check "--verify on the sample: the run's own exit status" test $? -eq 3
check "--verify: the figures read back" test "$(tail -1 "$work/out.txt")" = "Verified: 3 collections, 8 clips, 11 items, 1 image"
raw="$work/raw-creator"
cp -r "$store" "$raw"
perl -pi -e 's/Notepad/Not\x01pad/' "$raw/Long-Term/_COLL.QB4"
"$tool" -q --verify "$raw" -o "$work/verified.xml" --log "$work/part-log.txt" 2>"$work/err.txt"
check "--verify on an export with a raw control character: exits 1" test $? -eq 1
check "and names the line" grep -qF "the export is not well-formed at line 23, column " "$work/err.txt"
check "the clip, its element and why" grep -qF "in clip 1 of 8 (\"Caf%E9 address\", collection \"Long-Term\"), its CREATOR: a character XML does not allow, such as a raw control character" "$work/err.txt"
check "the export stays written" test -s "$work/verified.xml"

# --- --find: the stores below the folders named, by their roots, newest first; nothing written. ---
found="$work/found"
mkdir -p "$found/a/b" "$found/prefix/drive_c/users/me/Quillbox5" "$found/empty"
cp -r "$store" "$found/one"
cp -r "$store" "$found/a/b/two"
cp -r "$store" "$found/prefix/drive_c/users/me/Quillbox5/Data"
touch -d '2 days ago' "$found/one"/*/_COLL.QB4 "$found/one"/*/* "$found/one/Long-Term/Recipes"/*
env XDG_STATE_HOME="$work/find-state" "$tool" --find "$found" >"$work/out.txt" 2>"$work/err.txt"
check "--find: exits 0 when a store is found" test $? -eq 0
check "--find: lists the three stores" test "$(grep -c '^  3 collections, 8 clips, ' "$work/out.txt")" = 3
check "--find: by their roots" test "$(grep -v '^ ' "$work/out.txt" | tail -n +2 | sort | tr '\n' ' ')" = \
  "$found/a/b/two $found/one $found/prefix/drive_c/users/me/Quillbox5/Data "
check "--find: the oldest last" test "$(tail -2 "$work/out.txt" | head -1)" = "$found/one"
check "--find: writes no import log" test ! -e "$work/find-state"
"$tool" --find "$found/empty" >/dev/null 2>"$work/err.txt"
check "--find: exits 2 when none is found" test $? -eq 2
check "--find: and says where it looked" grep -qxF "qb5to7: no version-5 store was found in \"$found/empty\"." "$work/err.txt"

# --- --list: the store as a run reads it, from the plan and the headers; nothing written. ---
# figures FILE: "collections clips" of a listing's totals line or of a run's summary.
list_figures() { sed -nE 's/^([0-9,]+) collections?, ([0-9,]+) clips?, .*/\1 \2/p' "$1" | tr -d ,; }
run_figures() { sed -nE 's/^(qb5to7: )?Exported ([0-9]+) clips? in ([0-9]+) collections?.*/\3 \2/p' "$1"; }
listhome="$work/list-home"
mkdir -p "$listhome/Documents" "$work/list-cwd"
touch "$work/list-mark"
(cd "$work/list-cwd" && env -u XDG_STATE_HOME HOME="$listhome" "$tool" --list "$store" >"$work/out.txt" 2>"$work/err.txt")
check "--list: exits 0" test $? -eq 0
check "--list: nothing on standard error" test ! -s "$work/err.txt"
check "--list: names the data directory" test "$(head -1 "$work/out.txt")" = "The store at \"$store\", as a run reads it:"
check "--list: a line per collection, in the walk's order, with the clips its file announces" \
  test "$(sed -nE 's/^  ([^ ]+)  "([^"]*)": ([0-9]+) clips?, .*/\1 \2 \3/p' "$work/out.txt" | tr '\n' ' ')" = \
  "Long-Term/ Long-Term 1 Long-Term/Recipes/ Recipes 1 Short-Term/ Short-Term 6 "
check "--list: with its clip data and image files" grep -qE '^  Short-Term/  "Short-Term": 6 clips, 1 clip data file, 2 images, [0-9.]+ KB$' "$work/out.txt"
check "--list: the totals last" grep -qE '^3 collections, 8 clips, 2 images, [0-9.]+ KB$' <(tail -1 "$work/out.txt")
check "--list: writes no export and no import log" test -z "$(find "$listhome" "$work/list-cwd" -type f)"
check "--list: and nothing in the store" test -z "$(find "$store" -newer "$work/list-mark")"
for s in "$store" "$clean"; do
  "$tool" --list "$s" >"$work/list.txt" 2>/dev/null
  "$tool" "$s" -o "$work/listed.xml" --log "$work/importlog.txt" >"$work/out.txt" 2>&1
  check "--list: the totals of $(basename "$s") are the run's" test "$(list_figures "$work/list.txt")" = "$(run_figures "$work/out.txt")" -a -n "$(run_figures "$work/out.txt")"
done
# Damage the run finds only when it reads the clips: the header's figures are listed all the same.
damaged="$work/damaged"
cp -r "$store" "$damaged"
truncate -s 400 "$damaged/Short-Term/_COLL.QB4"
rm "$damaged/Short-Term/I3.bmp"
"$tool" --list "$damaged" >"$work/list.txt" 2>"$work/err.txt"
check "--list on a damaged store: exits 0" test $? -eq 0
check "--list on a damaged store: the clips the cut file announces, the image left" \
  grep -qE '^  Short-Term/  "Short-Term": 6 clips, 1 clip data file, 1 image, ' "$work/list.txt"
check "--list on a damaged store: every collection" test "$(list_figures "$work/list.txt")" = "3 8"
"$tool" "$damaged" -o "$work/listed.xml" --log "$work/importlog.txt" >"$work/out.txt" 2>&1
check "the run of it exports fewer" test "$(run_figures "$work/out.txt" | cut -d' ' -f2)" -lt 8
# Where a run reads nothing: exit 2 and the run's own warning.
for dir in "$store/Short-Term" "$work/no-store" "$store/Short-Term/_COLL.QB4" "$work/unrelated"; do
  "$tool" --list "$dir" >"$work/out.txt" 2>"$work/err.txt"
  status=$?
  check "--list $(basename "$dir"): exits 2" test $status -eq 2 -a ! -s "$work/out.txt"
  "$tool" "$dir" -o "$work/wrong.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/run-err.txt"
  check "--list $(basename "$dir"): the run's message" cmp -s "$work/err.txt" "$work/run-err.txt"
done
check "--list: a collection folder gets the Did you mean of a run" grep -qF "Did you mean \"$store\"?" <("$tool" --list "$store/Short-Term" 2>&1)
"$tool" --list "$store/Long-Term" >"$work/out.txt" 2>"$work/err.txt"
check "--list: part of a store is listed with the run's warning" \
  test $? -eq 0 -a "$(grep -c '^  ' "$work/out.txt")" = 1 -a "$(grep -c "part of the store at \"$store\"" "$work/err.txt")" = 1
"$tool" --list -o "$work/list-o.xml" "$store" >/dev/null 2>"$work/err.txt"
check "--list with -o: exits 2, as it writes nothing" test $? -eq 2 -a ! -e "$work/list-o.xml"
check "and says so" grep -qF -- "--list writes nothing" "$work/err.txt"
mkdir -p "$listhome/.config/qb5to7"
printf '[Software\\\\Brackwell\\\\Quillbox5\\\\DataSources\\\\My Clips]\n"Directory"="%s"\n' "$clean" >"$listhome/.config/qb5to7/settings.reg"
env -u WINEPREFIX -u XDG_CONFIG_HOME HOME="$listhome" "$tool" --list >"$work/out.txt" 2>"$work/err.txt"
check "--list without DATA_DIR: the saved data directory" test $? -eq 0 -a "$(head -1 "$work/out.txt")" = "The store at \"$clean\", as a run reads it:"
rm -r "$listhome/.config"
env -u WINEPREFIX -u XDG_CONFIG_HOME HOME="$listhome" "$tool" --list >/dev/null 2>"$work/err.txt"
check "--list without DATA_DIR and none saved: exits 2 with the run's message" \
  grep -qF "qb5to7: No data directory was given, and none is saved" "$work/err.txt"

# --- Where the default data directory came from. ---
home="$work/home"
mkdir -p "$home/.config/qb5to7"
env -u WINEPREFIX -u XDG_CONFIG_HOME HOME="$home" "$tool" -o "$work/export2.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
check "no data directory given and none saved: exits 2" test $? -eq 2
check "and says where it looked" grep -qxF "qb5to7: No data directory was given, and none is saved (looked in \"$home/.wine/user.reg\" and \"$home/.config/qb5to7/settings.reg\").  Select the folder that holds one folder per collection, then try again." "$work/err.txt"
printf '[Software\\\\Brackwell\\\\Quillbox5\\\\DataSources\\\\My Clips]\n"Directory"="%s"\n' "$work/gone-store/" >"$home/.config/qb5to7/settings.reg"
env -u WINEPREFIX -u XDG_CONFIG_HOME HOME="$home" "$tool" -o "$work/export2.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
check "a saved data directory that is gone: exits 2" test $? -eq 2
check "and says where it was saved" grep -qF "\"$work/gone-store/\", the one saved in our settings file ($home/.config/qb5to7/settings.reg), does not exist." "$work/err.txt"
check "and does not claim to convert it" test "$(grep -c converting "$work/err.txt")" = 0
# A saved data directory that exists: the first line says it is the one converted, and whence.
printf '[Software\\\\Brackwell\\\\Quillbox5\\\\DataSources\\\\My Clips]\n"Directory"="%s"\n' "$clean/" >"$home/.config/qb5to7/settings.reg"
env -u WINEPREFIX -u XDG_CONFIG_HOME HOME="$home" "$tool" -q -o "$work/export2.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
check "a saved data directory: converted (exit 0)" test $? -eq 0
check "the first line on standard error names it and where it was saved" \
  test "$(head -1 "$work/err.txt")" = "qb5to7: converting \"$clean/\", the data directory saved in our settings file ($home/.config/qb5to7/settings.reg)."
"$tool" -q "$clean" -o "$work/export2.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
check "a data directory given: nothing said of it" test ! -s "$work/err.txt"
# A settings file that is a FIFO would wait for a writer for ever: it is not read, and the run goes
# on as if none was saved, saying why.
for fifo in "$home/.wine/user.reg" "$home/.config/qb5to7/settings.reg"; do
  rm -f "$home/.config/qb5to7/settings.reg"
  mkdir -p "$home/.wine"
  mkfifo "$fifo"
  timeout 20 env -u WINEPREFIX -u XDG_CONFIG_HOME HOME="$home" "$tool" -o "$work/export2.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
  status=$?
  check "a FIFO as $(basename "$fifo"): no wait, exits 2 (none saved)" test $status -eq 2
  check "a FIFO as $(basename "$fifo"): says it was not read" grep -qF "none is saved (looked in \"$home/.wine/user.reg\" and \"$home/.config/qb5to7/settings.reg\").  Cannot open file \"$fifo\". Not a regular file. It was not read." "$work/err.txt"
  rm -f "$fifo"
done
rmdir "$home/.wine"

# --- The import log's place, the default export name, and the export path's forms. ---
touch "$work/start-mark"
mkdir -p "$home/Documents"
for run in 1 2; do
  env -u XDG_STATE_HOME HOME="$home" "$tool" -q "$clean" >/dev/null 2>"$work/err.txt"
  check "default run $run exits 0" test $? -eq 0
done
check "the import log is in the state folder" grep -q 'TfrmMain.cmdGoClick,Operation Completed' "$home/.local/state/qb5to7/importlog.txt"
check "never beside the program" test -z "$(find "$(dirname "$tool")" -maxdepth 1 -name importlog.txt -newer "$work/start-mark")"
mapfile -t exports < <(cd "$home/Documents" && ls)
check "two default runs leave two exports" test "${#exports[@]}" = 2
# Two runs in one minute share the name's time: the second gets _2 (across a minute both names are plain).
if [ "${exports[0]%.XML}" = "${exports[1]%_2.XML}" ]; then samename=yes; else samename=no; fi
check "the second of the same name gets _2" test "$samename" = yes -o "$(ls "$home/Documents" | grep -c '_2.XML$')" = 0
env XDG_STATE_HOME="$work/state" HOME="$home" "$tool" -q "$clean" -o "$work/export6.xml" >/dev/null 2>&1
check "\$XDG_STATE_HOME holds the import log when set" test -s "$work/state/qb5to7/importlog.txt"

mkdir "$work/cwd"
(cd "$work/cwd" && "$tool" -q "$clean" -o bare.xml --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt")
check "a bare -o name is in the current folder" test $? -eq 0 -a -s "$work/cwd/bare.xml"
"$tool" "$clean" -o - --log "$work/importlog.txt" >"$work/out.txt" 2>"$work/err.txt"
check "-o - exits 2" test $? -eq 2 -a ! -s "$work/out.txt"
check "with its message" grep -qx "qb5to7: cannot write the export to standard output (-o -): name a file, such as -o export.xml" "$work/err.txt"
"$tool" "$clean" -o "$work/export7.xml" --log "$work/no/such/log.txt" >/dev/null 2>"$work/err.txt"
check "a log file that cannot be opened: the run goes on" test $? -eq 0 -a -s "$work/export7.xml"
check "and the message names it" grep -qxF "qb5to7: Cannot open log file \"$work/no/such/log.txt\": No such file or directory; the run goes on without the import log." "$work/err.txt"
# A FIFO (nobody reads it: an open that waited would never return) or a device as the log.
mkfifo "$work/log.fifo"
for log in "$work/log.fifo" /dev/null; do
  timeout 20 "$tool" "$clean" -o "$work/export8.xml" --log "$log" >/dev/null 2>"$work/err.txt"
  check "a log that is no file ($log): the run goes on at once" test $? -eq 0 -a -s "$work/export8.xml"
  check "and the message says why" grep -qxF "qb5to7: Cannot open log file \"$log\": Not a regular file; the run goes on without the import log." "$work/err.txt"
  rm -f "$work/export8.xml"
done

"$tool" --codepage NO-SUCH-PAGE "$store" -o "$work/export3.xml" --log "$work/importlog.txt" >/dev/null 2>&1
check "an unknown code page exits 2" test $? -eq 2
# Refused before anything is read or written: a code page's name of bytes that are not printable
# ASCII, and an -o that names no file.
rm -f "$work/export3.xml"
for name in $'\xff\xfe\x80' $'WINDOWS-1252\n' $'\tCP1252'; do
  "$tool" --codepage "$name" "$store" -o "$work/export3.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
  status=$?
  check "a code page's name with bytes not printable ($(printf %q "$name")): exits 2" test $status -eq 2 -a ! -e "$work/export3.xml"
done
check "and shows the bytes as \\xNN" grep -qxF 'qb5to7: unknown code page: \x09CP1252 (a code page'"'"'s name is printable ASCII)' "$work/err.txt"
mkdir "$work/empty-o"
(cd "$work/empty-o" && HOME="$work/empty-o" "$tool" "$store" -o "" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt")
check "-o \"\": exits 2" test $? -eq 2
check "-o \"\": writes nothing" test -z "$(find "$work/empty-o" -type f)"
check "-o \"\": says so" grep -qxF "qb5to7: -o names no file: name one, such as -o export.xml" "$work/err.txt"

"$tool" --no-such-option >/dev/null 2>&1
check "bad usage exits 2" test $? -eq 2
"$tool" --outptu x.xml "$store" >"$work/out.txt" 2>"$work/err.txt"
check "a mistyped option exits 2" test $? -eq 2 -a ! -s "$work/out.txt"
check "and the nearest option is suggested" grep -qx "qb5to7: unknown option --outptu.  Did you mean --output?" "$work/err.txt"
check "every message starts with the program's name" test "$(grep -vc '^qb5to7: ' "$work/err.txt")" = 0
"$tool" --help >"$work/out.txt" 2>&1
check "--help exits 0" test $? -eq 0
check "--help fits 80 columns" test "$(awk 'length($0) > 80' "$work/out.txt" | wc -l)" = 0
check "--help lists every exit status" test "$(grep -cE '^  (0|1|2|3|128\+N) ' "$work/out.txt")" = 5
check "--help gives examples" grep -q '^Examples:' "$work/out.txt"
check "--help names the import log's place" grep -q ' ~/.local/state/qb5to7/importlog.txt' "$work/out.txt"
check "--help writes the home folder as ~" test "$(grep -c "$HOME/" "$work/out.txt")" = 0
long_home=$work/$(printf 'a-rather-long-folder-name-%s/' 1 2 3 4 5 6)
HOME=$long_home XDG_STATE_HOME=$long_home/state "$tool" --help >"$work/out.txt" 2>&1
check "--help fits 80 columns with any home folder" test "$(awk 'length($0) > 80' "$work/out.txt" | wc -l)" = 0
check "--help tells Linux's statuses, not Windows' ones" grep -q '143 SIGTERM' "$work/out.txt"
# A folder quoted with a backslash before its closing mark, as a Windows command line hands it
# over: the mark explained and the line to type; a path cut at its spaces: the hint to quote it.
"$tool" 'C:\Users\me\Data" -o y.xml' >"$work/out.txt" 2>"$work/err.txt"
check "a data directory holding a quotation mark exits 2" test $? -eq 2
check "and the backslash before the closing mark is explained" grep -q 'a backslash just before a closing quotation mark' "$work/err.txt"
check "with the line to type" grep -qxF 'qb5to7:   qb5to7 "C:\Users\me\Data" -o y.xml' "$work/err.txt"
mkdir -p "$work/My Data"
"$tool" "$work/My" Data -o "$work/cut.xml" >"$work/out.txt" 2>"$work/err.txt"
check "a path cut at its spaces exits 2" test $? -eq 2
check "and gets the hint to quote it" grep -qxF "qb5to7: a path with spaces is one argument only in quotation marks: \"$work/My Data\"" "$work/err.txt"
"$tool" one two >"$work/out.txt" 2>"$work/err.txt"
check "two words that are no path get no such hint" test "$(grep -c 'quotation marks' "$work/err.txt")" = 0
"$tool" -V >"$work/out.txt"
check "-V prints the version" grep -qE '^qb5to7 [0-9]+\.[0-9]+' "$work/out.txt"

mkdir "$work/export4.xml"
"$tool" "$store" -o "$work/export4.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
check "a folder as export path exits 2" test $? -eq 2
check "with a warning naming it" grep -q "export4.xml\" is not a regular file" "$work/err.txt"

long="$work/$(printf 'x%.0s' $(seq 300)).xml"
"$tool" "$store" -o "$long" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
check "a save that fails exits 1" test $? -eq 1
check "with the file error's message" grep -q "Cannot create file" "$work/err.txt"

# --- Hostile layouts: the store is never written, and nothing in it makes the run wait. ---
hostile="$work/hostile"
cp -r "$store" "$hostile"
coll="$hostile/Short-Term/_COLL.QB4"
cp "$coll" "$work/coll.orig"
parts() { find "$@" -name '*.part*' | wc -l; }

# refused NAME EXPECTED_TEXT ARGS...: the run exits 2 with the warning and leaves the store as it was.
refused() {
  local name=$1 text=$2; shift 2
  local before after
  before=$(cd "$hostile" && find . -printf '%p %s %T@\n' | sort)
  "$tool" "$hostile" "$@" >"$work/out.txt" 2>"$work/err.txt"
  local rc=$?
  after=$(cd "$hostile" && find . -printf '%p %s %T@\n' | sort)
  check "$name: exits 2" test $rc -eq 2
  check "$name: says why, naming the paths" grep -qF "$text" "$work/err.txt"
  check "$name: the store is as it was" test "$before" = "$after"
  check "$name: nothing on standard output" test ! -s "$work/out.txt"
}

ln -s "$hostile/Short-Term/D5.DAT" "$work/link-into-store.xml"
ln -s "$hostile/Short-Term/new.xml" "$work/dangling-into-store.xml"
mkfifo "$work/fifo.xml"
refused "export over the collection file" "\"$coll\" lies inside the data directory \"$hostile\"" \
  -o "$coll" --log "$work/importlog.txt"
refused "export over a clip data file" "lies inside the data directory" -o "$hostile/Short-Term/D5.DAT" --log "$work/importlog.txt"
refused "a new export file in the store" "lies inside the data directory" -o "$hostile/out.xml" --log "$work/importlog.txt"
refused "a link into the store as export" "\"$work/link-into-store.xml\" lies inside" -o "$work/link-into-store.xml" --log "$work/importlog.txt"
refused "a dangling link into the store as export" "lies inside" -o "$work/dangling-into-store.xml" --log "$work/importlog.txt"
refused "the import log in the store" "import log \"$coll\" lies inside the data directory \"$hostile\"" \
  -o "$work/export5.xml" --log "$coll"
refused "a new import log in the store is not made" "import log \"$hostile/Short-Term/new.log\" lies inside" \
  -o "$work/export6.xml" --log "$hostile/Short-Term/new.log"
refused "a dangling link into the store as import log" "import log \"$work/dangling-into-store.xml\" lies inside" \
  -o "$work/export6.xml" --log "$work/dangling-into-store.xml"
refused "a device as export" "\"/dev/null\" is not a regular file" -o /dev/null --log "$work/importlog.txt"
refused "a FIFO as export" "fifo.xml\" is not a regular file" -o "$work/fifo.xml" --log "$work/importlog.txt"
check "the collection file is unchanged" cmp -s "$coll" "$work/coll.orig"
check "/dev/null is still a device" test -c /dev/null
check "the FIFO is still a FIFO" test -p "$work/fifo.xml"
check "no export file was made" test ! -e "$work/export5.xml" -a ! -e "$hostile/Short-Term/new.xml"

ln -s "$work/real-export.xml" "$work/link-export.xml"
"$tool" -q "$clean" -o "$work/link-export.xml" --log "$work/importlog.txt" >/dev/null 2>&1
check "a link to a file outside the store is a fine export path" test $? -eq 0 -a -s "$work/link-export.xml"
check "the export is written through the link, which stays a link" test -L "$work/link-export.xml" -a -s "$work/real-export.xml"

# Other names of the store's files and folders: a hard link, a bind mount, another letter case.
ln "$coll" "$work/hard-coll.xml"
refused "a hard link of the collection file as export" \
  "\"$work/hard-coll.xml\" is a file of more than one name on the disk of the data directory" \
  -o "$work/hard-coll.xml" --log "$work/importlog.txt"
refused "a hard link of the collection file as the import log" "import log \"$work/hard-coll.xml\" is a file of more than one name" \
  -o "$work/export6.xml" --log "$work/hard-coll.xml"
check "the hard-linked collection file is unchanged" cmp -s "$coll" "$work/coll.orig"
rm "$work/hard-coll.xml"
if [ "$(id -u)" = 0 ] && mkdir "$work/v" && mount --bind "$hostile" "$work/v" 2>/dev/null; then
  refused "an export in a bind mount of the store" "\"$work/v/Short-Term/e.xml\" lies inside" \
    -o "$work/v/Short-Term/e.xml" --log "$work/importlog.txt"
  refused "the import log in a bind mount of the store" "import log \"$work/v/Short-Term/_COLL.QB4\" lies inside" \
    -o "$work/export6.xml" --log "$work/v/Short-Term/_COLL.QB4"
  "$tool" "$work/v" -o "$hostile/e.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
  check "the store given as its bind mount: an export in the store is refused" test $? -eq 2 -a ! -e "$hostile/e.xml"
  umount "$work/v"
else
  echo "skip the bind mount (needs the superuser and the right to mount)"
fi
# An export folder that takes no file is told before the store is read: the export's temporary is
# made first. Read-only mounted for the superuser, whom permissions do not stop.
locked="$work/locked"
mkdir "$locked" && chmod 555 "$locked"
if [ "$(id -u)" = 0 ]; then
  mount --bind "$locked" "$locked" 2>/dev/null && mount -o remount,bind,ro "$locked" 2>/dev/null
fi
if ! touch "$locked/probe" 2>/dev/null; then
  "$tool" -v "$store" -o "$locked/e.xml" --log "$work/importlog.txt" >"$work/out.txt" 2>"$work/err.txt"
  check "an export folder that takes no file ends the run with exit 1" test $? -eq 1
  check "and says so with the reason" grep -q "^qb5to7: Cannot create file \"$locked/e.xml\"\. ." "$work/err.txt"
  check "before the store is read (-v prints every line of the walk)" test ! -s "$work/out.txt"
else
  rm -f "$locked/probe"
  echo "skip the export folder that takes no file (none can be had here)"
fi
umount "$locked" 2>/dev/null
chmod 755 "$locked"
fat="$work/fat"
if [ "$(id -u)" = 0 ] && command -v mkfs.vfat >/dev/null && truncate -s 8M "$work/fat.img" &&
   mkfs.vfat "$work/fat.img" >/dev/null 2>&1 && mkdir "$fat" && mount -o loop "$work/fat.img" "$fat" 2>/dev/null; then
  cp -r "$clean" "$fat/Data"
  cp "$fat/Data/Long-Term/_COLL.QB4" "$work/fat-coll.orig"
  "$tool" "$fat/Data" -o "$fat/data/long-term/_coll.qb4" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
  check "FAT: the collection file in another letter case is refused" test $? -eq 2
  "$tool" "$fat/Data" -o "$fat/DATA/e.xml" --log "$work/importlog.txt" >/dev/null 2>"$work/err.txt"
  check "FAT: an export in the store in another letter case is refused" test $? -eq 2 -a ! -e "$fat/Data/e.xml"
  check "FAT: the collection file is unchanged" cmp -s "$fat/Data/Long-Term/_COLL.QB4" "$work/fat-coll.orig"
  umount "$fat"
else
  echo "skip the FAT image (needs the superuser, mkfs.vfat and a loop mount of vfat)"
fi

# The export path's real target: a dangling link whose folder exists makes the file it names;
# /dev/stdout leads to what standard output is, and the system's link stays as it is.
ln -s "$work/made-through-link.xml" "$work/dangling-export.xml"
"$tool" -q "$clean" -o "$work/dangling-export.xml" --log "$work/importlog.txt" >/dev/null 2>&1
check "a dangling link outside the store makes the file it names" test $? -eq 0 -a -L "$work/dangling-export.xml" -a -s "$work/made-through-link.xml"
# As the superuser, in a mount namespace of its own whose /dev is a copy (its links, and the
# devices bound in), so a program that replaced the link would harm no other program.
if [ "$(id -u)" = 0 ] && unshare --mount --propagation private true 2>/dev/null; then
  unshare --mount --propagation private bash -c '
    dev=$5/dev
    mkdir "$dev" && mount -t tmpfs tmpfs "$dev" || exit 9
    for d in null zero random urandom tty; do touch "$dev/$d" && mount --bind "/dev/$d" "$dev/$d"; done
    ln -s /proc/self/fd "$dev/fd"; ln -s /proc/self/fd/0 "$dev/stdin"
    ln -s /proc/self/fd/1 "$dev/stdout"; ln -s /proc/self/fd/2 "$dev/stderr"
    mount --rbind "$dev" /dev || exit 9
    "$1" -q "$2" -o /dev/stdout --log "$3" >"$4" 2>"$5/err.txt"; a=$?
    "$1" -q "$2" -o /dev/stdout --log "$3" 2>"$5/err.txt" | cat >"$5/pipe.txt"; b=${PIPESTATUS[0]}
    test -L /dev/stdout; c=$?
    echo "$a $b $c"' _ "$tool" "$clean" "$work/importlog.txt" "$work/stdout.xml" "$work" >"$work/dev-stdout.txt"
  read -r into_file into_pipe still_link <"$work/dev-stdout.txt"
  check "-o /dev/stdout into a file: the file holds the export" test "${into_file:-x}" = 0 -a "$(xmllint --xpath 'count(//Clip)' "$work/stdout.xml")" = 2
  check "-o /dev/stdout into a pipe is refused" test "${into_pipe:-x}" = 2
  check "/dev/stdout is still the system's link" test "${still_link:-x}" = 0
else
  echo "skip -o /dev/stdout (needs the superuser and a mount namespace of its own)"
fi

# FIFOs, a socket and a device where the store's files should be: each is logged like a file that
# cannot be opened, and the run goes on.
mkfifo "$work/f1" "$work/f2" "$work/f3"
rm "$hostile/Long-Term/Recipes/_COLL.QB4" "$hostile/Short-Term/D5.DAT" "$hostile/Short-Term/I3.bmp"
mkfifo "$hostile/Long-Term/Recipes/_COLL.QB4" "$hostile/Short-Term/D5.DAT" "$hostile/Short-Term/I3.bmp"
python3 -c 'import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$hostile/Long-Term/D9.DAT" 2>/dev/null
rm -f "$hostile/Short-Term/I4.emf"
mknod "$hostile/Short-Term/I4.emf" c 1 3 2>/dev/null || mkfifo "$hostile/Short-Term/I4.emf"
timeout 20 "$tool" "$hostile" -o "$work/hostile.xml" --log "$work/hostile-log.txt" >"$work/out.txt" 2>"$work/err.txt"
rc=$?
check "FIFOs and devices in the store: the run ends and exits 3, as files were lost" test $rc -eq 3
check "the FIFO collection file is an Error line of the progress log" \
  grep -q "^Error: \[.*Recipes/_COLL.QB4\". Not a regular file\]" "$work/out.txt"
check "the FIFO clip data file has its import-log line" grep -q "D5.DAT\". Not a regular file" "$work/hostile-log.txt"
check "the FIFO image file has its import-log line" grep -q "I3.bmp\". Not a regular file" "$work/hostile-log.txt"
check "the device image file has its import-log line" grep -q "I4.emf\". Not a regular file" "$work/hostile-log.txt"
check "the other collections are exported" test "$(xmllint --xpath 'count(//Collection)' "$work/hostile.xml")" = 2

# A file-size limit is a write error like a full disk's: its message, exit 1, no temporary left,
# an earlier export as it was (the limit is in 1024-byte blocks; the export runs to 8 KB).
mkdir "$work/limited"
printf 'earlier export' >"$work/limited/export.xml"
(ulimit -f 4; "$tool" -q "$store" -o "$work/limited/export.xml" --log "$work/limited-log.txt" >/dev/null 2>"$work/err.txt")
check "ulimit -f: the run exits 1, not by SIGXFSZ" test $? -eq 1
check "ulimit -f: it says the file is too large" grep -qxF "qb5to7: Cannot write file \"$work/limited/export.xml\". $(python3 -c 'import os, errno; print(os.strerror(errno.EFBIG))')" "$work/err.txt"
check "ulimit -f: no temporary is left, the earlier export is as it was" \
  test "$(ls "$work/limited")" = export.xml -a "$(cat "$work/limited/export.xml")" = "earlier export"

# --- Signals: a store big enough that the run takes a while. ---
big="$work/big"
mkdir "$big"
python3 - "$work/big.bmp" <<'PY'
import os, struct, sys
w = h = 1500
row = (w * 3 + 3) & ~3
pix = os.urandom(row * h)
head = struct.pack('<2sIHHI', b'BM', 54 + len(pix), 0, 0, 54)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pix), 2835, 2835, 0, 0)
open(sys.argv[1], 'wb').write(head + info + pix)
PY
for i in $(seq 1 60); do
  cp -r "$store/Short-Term" "$big/S$i"
  cp "$work/big.bmp" "$big/S$i/I3.bmp"
done
# On a terminal, a progress line on standard error: the share of the store read with its rate and
# the time left, then the nodes written, complete only at the end.
# Four times the large store (its files linked), so the reading lasts past the half second after
# which a rate is shown, however fast the machine encodes.
tall="$work/tall"
mkdir "$tall"
for i in $(seq 1 60); do
  for k in 1 2 3 4; do cp -rl "$big/S$i" "$tall/S${i}x$k"; done
done
script -qec "$(printf '%q ' "$tool" "$tall" -o "$work/tty.xml" --log "$work/sig-log.txt")" /dev/null >"$work/tty.txt" 2>&1
tr '\r' '\n' <"$work/tty.txt" | sed 's/^\x1b\[K//' >"$work/tty-lines.txt"
check "a terminal gets the reading's share" grep -qE '^Reading \[#* *\] +[0-9]+%  [0-9.]+ of [0-9.]+ MB' "$work/tty-lines.txt"
check "with the rate and the time left" grep -qE '^Reading .* MB/s  [0-9]+ s left' "$work/tty-lines.txt"
check "then the nodes written" grep -qE '^Writing \[#* *\] +[0-9]+%  [0-9]+ of [0-9]+ nodes' "$work/tty-lines.txt"
check "complete only as the last state of the line" \
  test "$(grep -E '^(Reading|Writing) ' "$work/tty-lines.txt" | tail -1)" = "Writing [################] 100%"
check "never complete while reading" test "$(grep -cE '^Reading .*100%' "$work/tty-lines.txt")" = 0
check "a progress line fits 80 columns" test "$(grep -E '^(Reading|Writing) ' "$work/tty-lines.txt" | awk 'length($0) > 79' | wc -l)" = 0
# On a narrower terminal the line keeps within its width, one column short; below 40 there is none.
script -qec "stty cols 50; $(printf '%q ' "$tool" "$big" -o "$work/tty50.xml" --log "$work/sig-log.txt")" /dev/null >"$work/tty.txt" 2>&1
tr '\r' '\n' <"$work/tty.txt" | sed 's/^\x1b\[K//' >"$work/tty-lines.txt"
check "50 columns: the progress line is drawn, with its amounts" grep -qE '^Reading \[#* *\] +[0-9]+%  [0-9.]+ of [0-9.]+ MB' "$work/tty-lines.txt"
check "50 columns: no progress line passes 49" test "$(grep -E '^(Reading|Writing) ' "$work/tty-lines.txt" | awk 'length($0) > 49' | wc -l)" = 0
script -qec "stty cols 39; $(printf '%q ' "$tool" "$big" -o "$work/tty39.xml" --log "$work/sig-log.txt")" /dev/null >"$work/tty.txt" 2>&1
check "39 columns: no progress line" test "$(grep -cE '(Reading|Writing) \[' "$work/tty.txt")" = 0
check "39 columns: the run still writes its export" test -s "$work/tty39.xml"

now_ms() { date +%s%3N; }
# signalled NAME SIGNAL STATUS PATTERN: starts a run, sends SIGNAL once PATTERN is on its standard
# output, and checks the exit status, the time it took to end and that nothing is left behind. A
# run that ended complete before the signal came (exit 0, or 3 for the sample's lost item: the
# save can be that quick) is started again, ten times at most.
signalled() {
  local name=$1 sig=$2 status=$3 pattern=$4
  local out="$work/sig-out" rc took attempt
  for attempt in $(seq 10); do
    rm -rf "$out"
    mkdir -p "$out"
    printf 'earlier export' >"$out/export.xml"
    # Its standard output is read line by line as it comes, so the signal follows the line at
    # once: the save after "Writing output file" may take only a few milliseconds.
    mkfifo "$out/stdout"
    set -m  # the program gets the signals as an interactive shell leaves them
    "$tool" -v "$big" -o "$out/export.xml" --log "$work/sig-log.txt" >"$out/stdout" 2>"$out/stderr" &
    local pid=$!
    set +m
    local sent="" line
    while IFS= read -r line; do
      if [ -z "$sent" ] && [[ $line =~ $pattern ]]; then
        kill -s "$sig" "$pid"
        sent=$(now_ms)
      fi
    done <"$out/stdout"
    wait "$pid"
    rc=$?
    [ -n "$sent" ] || sent=$(now_ms)
    took=$(( $(now_ms) - sent ))
    [ $rc -eq 0 ] || [ $rc -eq 3 ] || break  # 3: complete, with the store's known loss
  done
  check "$name: exits $status" test $rc -eq "$status"
  # A second, and room for a loaded machine's scheduling.
  check "$name: ends within a second ($took ms)" test $took -le 2000
  check "$name: says once that it was stopped" test "$(cat "$out/stderr")" = "qb5to7: The conversion was stopped."
  check "$name: no temporary is left" test "$(parts "$out")" = 0
  check "$name: the earlier export is as it was" test "$(cat "$out/export.xml")" = "earlier export"
  rm -rf "$out"
}
signalled "SIGINT during the walk" INT 130 "Saving CLIP"
signalled "SIGTERM during the walk" TERM 143 "Saving CLIP"
signalled "SIGHUP during the walk" HUP 129 "Saving CLIP"
signalled "SIGQUIT during the walk" QUIT 131 "Saving CLIP"
signalled "SIGTERM in the middle of the store" TERM 143 "Loading collection \[S30\]"
signalled "SIGTERM at the save" TERM 143 "^Writing output file"

# A second Ctrl-C ends the run at once, and it still says it was stopped, once.
mkdir "$work/twice"
set -m
"$tool" -v "$big" -o "$work/twice/export.xml" --log "$work/sig-log.txt" >"$work/twice/stdout" 2>"$work/twice/stderr" &
pid=$!
set +m
for _ in $(seq 2000); do grep -q "Saving CLIP" "$work/twice/stdout" 2>/dev/null && break; sleep 0.004; done
kill -INT "$pid"; kill -INT "$pid"
wait "$pid"
check "a second Ctrl-C: exits 130" test $? -eq 130
check "a second Ctrl-C: says once that it was stopped" test "$(cat "$work/twice/stderr")" = "qb5to7: The conversion was stopped."

mkdir "$work/pipe"
"$tool" -v "$big" -o "$work/pipe/export.xml" --log "$work/sig-log.txt" 2>/dev/null | head -1 >/dev/null
check "output into a closed pipe ends the run as SIGPIPE" test "${PIPESTATUS[0]}" -eq 141
check "and leaves no temporary nor export" test "$(ls "$work/pipe" | wc -l)" = 0

# A run killed outright leaves no temporary; those of the old name pattern that a dead run left are
# removed by the next run, which is not blocked by them, while one a living program holds stays.
mkdir "$work/stale"
"$tool" "$big" -o "$work/stale/export.xml" --log "$work/sig-log.txt" >/dev/null 2>&1 &
pid=$!
sleep 0.5
kill -KILL "$pid"
wait "$pid" 2>/dev/null
check "SIGKILL leaves no temporary" test "$(parts "$work/stale")" = 0
: >"$work/stale/export.xml.part"
for i in $(seq 1 99); do printf 'left by a dead run' >"$work/stale/export.xml.part$i"; done
printf 'mine' >"$work/stale/export.xml.partial"
printf 'held' >"$work/stale/export.xml.part7"
flock "$work/stale/export.xml.part7" sleep 30 &
holder=$!
sleep 0.2
"$tool" -q "$clean" -o "$work/stale/export.xml" --log "$work/sig-log.txt" >/dev/null 2>"$work/err.txt"
check "a run after stale temporaries exits 0" test $? -eq 0
check "the stale temporaries are removed, the held one stays" \
  test "$(cd "$work/stale" && ls | tr '\n' ' ')" = "export.xml export.xml.part7 export.xml.partial "
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
