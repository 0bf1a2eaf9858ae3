#!/bin/sh
# Runs a Windows program of the cross build under Wine: the emulator that CTest and the build use.
# WINEPREFIX, when set, names the Wine folder to use; otherwise one in the temporary folder is made
# (and kept for the next run). A new folder is prepared first. Messages of Wine itself are silenced.
set -e
: "${WINEPREFIX:=${TMPDIR:-/tmp}/qb5to7-wine-$(id -u)}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
wine=${QB_WINE:-/usr/lib/wine/wine64}
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Several tests may start at once on a fresh folder: one of them prepares it.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      # The user's folders of the prefix (Documents and the like) are made as links to the home
      # folder: a home of its own keeps the tests' files out of the real one.
      mkdir -p "$WINEPREFIX/home"
      HOME="$WINEPREFIX/home" "$wine" wineboot -i >/dev/null 2>&1 || true
      wineserver_bin=$(dirname "$wine")/wineserver
      [ -x "$wineserver_bin" ] && "$wineserver_bin" -w || true
    fi
  ) 9>"$WINEPREFIX/.init-lock"
fi
# A server that outlives each program by a minute: one that is just shutting down when the next
# program starts makes that one fail ("Connection reset by peer"). When this starts the server,
# Wine's own background programs are started with it, apart from the output of the program below:
# they live as long as the server and would keep its output open (CTest would wait for them).
if "$(dirname "$wine")/wineserver" -p60 </dev/null >/dev/null 2>&1; then
  "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
fi
# Under load Wine now and then fails to start a program at all: it ends at once, non-zero, having
# written nothing. Such a start is tried again (twice at most); a program that ran always writes
# something (the test programs their banner, the converter its messages).
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
  rc=0
  "$wine" "$@" >"$out" 2>"$err" || rc=$?
  if [ "$rc" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ]; then break; fi
done
cat "$out"
cat "$err" >&2
exit "$rc"
