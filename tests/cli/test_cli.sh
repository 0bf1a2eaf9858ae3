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
"$tool" -q "$store" -o "$work/link-export.xml" --log "$work/importlog.txt" >/dev/null 2>&1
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
check "FIFOs and devices in the store: the run ends and exits 0" test $rc -eq 0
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
now_ms() { date +%s%3N; }
# signalled NAME SIGNAL STATUS PATTERN: starts a run, sends SIGNAL once PATTERN is on its standard
# output, and checks the exit status, the time it took to end and that nothing is left behind.
signalled() {
  local name=$1 sig=$2 status=$3 pattern=$4
  local out="$work/sig-out"
  mkdir -p "$out"
  printf 'earlier export' >"$out/export.xml"
  set -m  # the program gets the signals as an interactive shell leaves them
  "$tool" "$big" -o "$out/export.xml" --log "$work/sig-log.txt" >"$out/stdout" 2>/dev/null &
  local pid=$!
  set +m
  for _ in $(seq 400); do grep -q "$pattern" "$out/stdout" 2>/dev/null && break; sleep 0.02; done
  local sent
  sent=$(now_ms)
  kill -s "$sig" "$pid"
  wait "$pid"
  local rc=$? took=$(( $(now_ms) - sent ))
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
"$tool" "$big" -o "$work/pipe/export.xml" --log "$work/sig-log.txt" 2>/dev/null | head -1 >/dev/null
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
"$tool" -q "$store" -o "$work/stale/export.xml" --log "$work/sig-log.txt" >/dev/null 2>"$work/err.txt"
check "a run after stale temporaries exits 0" test $? -eq 0
check "the stale temporaries are removed, the held one stays" \
  test "$(cd "$work/stale" && ls | tr '\n' ' ')" = "export.xml export.xml.part7 export.xml.partial "
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
