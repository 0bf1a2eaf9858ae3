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
  test "$(cat "$work/err.txt")" = "qb5to7: Exported 8 clips in 3 collections to \"$work/export.xml\".  Lost: 1 item left out of its clip.  The import log \"$work/importlog.txt\" tells why."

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

"$tool" --codepage NO-SUCH-PAGE "$store" -o "$work/export3.xml" --log "$work/importlog.txt" >/dev/null 2>&1
check "an unknown code page exits 2" test $? -eq 2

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
check "--help names the import log's place" grep -q 'importlog.txt)' "$work/out.txt"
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
refused "a device as export" "\"/dev/null\" is not a regular file" -o /dev/null --log "$work/importlog.txt"
refused "a FIFO as export" "fifo.xml\" is not a regular file" -o "$work/fifo.xml" --log "$work/importlog.txt"
check "the collection file is unchanged" cmp -s "$coll" "$work/coll.orig"
check "/dev/null is still a device" test -c /dev/null
check "the FIFO is still a FIFO" test -p "$work/fifo.xml"
check "no export file was made" test ! -e "$work/export5.xml" -a ! -e "$hostile/Short-Term/new.xml"

ln -s "$work/real-export.xml" "$work/link-export.xml"
"$tool" -q "$clean" -o "$work/link-export.xml" --log "$work/importlog.txt" >/dev/null 2>&1
check "a link to a file outside the store is a fine export path" test $? -eq 0 -a -s "$work/link-export.xml"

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
script -qec "$(printf '%q ' "$tool" "$big" -o "$work/tty.xml" --log "$work/sig-log.txt")" /dev/null >"$work/tty.txt" 2>&1
tr '\r' '\n' <"$work/tty.txt" | sed 's/^\x1b\[K//' >"$work/tty-lines.txt"
check "a terminal gets the reading's share" grep -qE '^Reading \[#* *\] +[0-9]+%  [0-9.]+ of [0-9.]+ MB' "$work/tty-lines.txt"
check "with the rate and the time left" grep -qE '^Reading .* MB/s  [0-9]+ s left' "$work/tty-lines.txt"
check "then the nodes written" grep -qE '^Writing \[#* *\] +[0-9]+%  [0-9]+ of [0-9]+ nodes' "$work/tty-lines.txt"
check "complete only as the last state of the line" \
  test "$(grep -E '^(Reading|Writing) ' "$work/tty-lines.txt" | tail -1)" = "Writing [################] 100%"
check "never complete while reading" test "$(grep -cE '^Reading .*100%' "$work/tty-lines.txt")" = 0
check "a progress line fits 80 columns" test "$(grep -E '^(Reading|Writing) ' "$work/tty-lines.txt" | awk 'length($0) > 79' | wc -l)" = 0

now_ms() { date +%s%3N; }
# signalled NAME SIGNAL STATUS PATTERN: starts a run, sends SIGNAL once PATTERN is on its standard
# output, and checks the exit status, the time it took to end and that nothing is left behind. A
# run that ended complete before the signal came (the save can be that quick) is started again,
# five times at most.
signalled() {
  local name=$1 sig=$2 status=$3 pattern=$4
  local out="$work/sig-out" rc took attempt
  for attempt in 1 2 3 4 5; do
    rm -rf "$out"
    mkdir -p "$out"
    printf 'earlier export' >"$out/export.xml"
    set -m  # the program gets the signals as an interactive shell leaves them
    "$tool" -v "$big" -o "$out/export.xml" --log "$work/sig-log.txt" >"$out/stdout" 2>/dev/null &
    local pid=$!
    set +m
    for _ in $(seq 2000); do grep -q "$pattern" "$out/stdout" 2>/dev/null && break; sleep 0.004; done
    local sent
    sent=$(now_ms)
    kill -s "$sig" "$pid"
    wait "$pid"
    rc=$? took=$(( $(now_ms) - sent ))
    [ $rc -eq 0 ] || break
  done
  check "$name: exits $status" test $rc -eq "$status"
  # A second, and room for a loaded machine's scheduling.
  check "$name: ends within a second ($took ms)" test $took -le 2000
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
