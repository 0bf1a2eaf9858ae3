#!/usr/bin/env bash
# Builds the Windows program with MinGW-w64 and tests it under Wine: the unit tests, then the export
# of fixture stores compared with the export of the program built for this system, the data
# directory read from the registry, and the default export and log locations.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${QB_JOBS:-$(nproc)}

tools/setup.sh tests windows

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/qb5to7-wine.XXXXXX")
work=$(mktemp -d "${TMPDIR:-/tmp}/qb5to7-windows-test.XXXXXX")
export WINEPREFIX WINEDEBUG=-all
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX" "$work"
}
trap cleanup EXIT
trap 'echo "test-windows: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

timings=()
started=$(date +%s)
lap() {  # lap NAME: the seconds since the last lap
  local now
  now=$(date +%s)
  timings+=("$1: $((now - started)) s")
  started=$now
}
fail() {
  echo "test-windows: $*" >&2
  exit 1
}
# The Windows name of a local path: Wine shows the root folder as drive Z:.
winpath() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }

echo "== Wine folder $WINEPREFIX"
"$root/tools/wine-run.sh" cmd /c exit >/dev/null 2>&1  # prepares the folder
[ -f "$WINEPREFIX/system.reg" ] || fail "Wine did not prepare $WINEPREFIX"
# One server for the whole test, ended by cleanup; Wine's background programs start with it, apart
# from the output of the tests.
serve() {
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -p </dev/null >/dev/null 2>&1
  "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
}
serve
lap "Wine folder made"

echo "== Windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
lap "Windows build"

echo "== Unit tests under Wine"
ctest --preset windows -j"$jobs"
lap "Unit tests under Wine"

echo "== Build for this system"
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target qb5to7 make_platform_store
lap "Build for this system"

echo "== The same exports on both systems"
linux_cli=$root/build/release/src/cli/qb5to7
windows_cli=$root/build/windows/qb5to7.exe
compare=$root/tools/compare-exports.py
run_windows() { "$root/tools/wine-run.sh" "$windows_cli" "$@"; }
# lossy COMMAND...: a conversion of a store that loses something by design (the sample's damaged
# item, the platform store's skipped clip): the export is written and the exit status is 3.
lossy() {
  local rc=0
  "$@" || rc=$?
  [ "$rc" -eq 3 ] || fail "exit status $rc, not 3: $*"
}

"$root/build/release/tests/make_platform_store" "$work/platform-store" >/dev/null
stores=("$root/examples/store" "$work/platform-store")
zones=(UTC Europe/Berlin Australia/Sydney America/St_Johns Asia/Kolkata)
runs=0
for store in "${stores[@]}"; do
  for zone in "${zones[@]}"; do
    TZ=$zone lossy "$linux_cli" "$store/" -o "$work/here.xml" --log "$work/here-log.txt" -q
    TZ=$zone lossy run_windows "$(winpath "$store")\\" -o "$(winpath "$work/windows.xml")" \
      --log "$(winpath "$work/windows-log.txt")" -q
    echo "-- $(basename "$store"), time zone $zone"
    "$compare" "$work/here.xml" "$work/windows.xml" || fail "the exports differ"
    runs=$((runs + 1))
  done
  for page in 1252 WINDOWS-1251 CP932 ISO-8859-2; do
    lossy "$linux_cli" "$store/" -o "$work/here.xml" --log "$work/here-log.txt" -q --codepage "$page"
    lossy run_windows "$(winpath "$store")\\" -o "$(winpath "$work/windows.xml")" \
      --log "$(winpath "$work/windows-log.txt")" -q --codepage "$page"
    echo "-- $(basename "$store"), code page $page"
    "$compare" "$work/here.xml" "$work/windows.xml" || fail "the exports differ"
    runs=$((runs + 1))
  done
done
# The store's texts are in WINDOWS-1252; Wine's ANSI code page here is that one too.
lossy "$linux_cli" "$work/platform-store/" -o "$work/here.xml" --log "$work/here-log.txt" -q
grep -q "<CREATOR>B$(printf '\303\251')la &amp; S" "$work/here.xml" || fail "the creator was not converted to UTF-8"
lap "Exports compared ($runs pairs)"

echo "== The data directory from the registry"
key='HKCU\Software\Brackwell\Quillbox5\DataSources\My Clips'
mkdir -p "$work/bin"
cp "$windows_cli" "$work/bin/qb5to7.exe"
program=$work/bin/qb5to7.exe
status=0
"$root/tools/wine-run.sh" "$program" -o "$(winpath "$work/none.xml")" -q >"$work/none.txt" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "without a setting the run should find no data directory (exit $status)"
[ ! -e "$work/none.xml" ] || fail "an export was written without a data directory"
if "$root/tools/wine-run.sh" reg query "$key" >/dev/null 2>&1; then
  fail "reading the setting created its key"
fi
"$root/tools/wine-run.sh" reg add "$key" /v Directory /t REG_SZ /d "$(winpath "$work/platform-store")\\" /f >/dev/null
lossy "$root/tools/wine-run.sh" "$program" -o "$(winpath "$work/from-registry.xml")" -q
"$compare" "$work/here.xml" "$work/from-registry.xml" || fail "the registry's data directory was not converted"
# The same value, read from the Wine folder's registry file by the program of this system.
"$wineserver" -k  # writes the registry to the folder's files
serve
lossy "$linux_cli" -o "$work/from-wine-registry.xml" --log "$work/here-log.txt" -q
"$compare" "$work/from-registry.xml" "$work/from-wine-registry.xml" ||
  fail "this system's program read another data directory from the Wine registry"
lap "Registry"

echo "== Default export file, import log and version"
documents=$WINEPREFIX/drive_c/users/$(id -un)/Documents
[ -d "$documents" ] || fail "no Documents folder in the Wine folder"
case "$(realpath "$documents")" in
  "$WINEPREFIX"/*) ;;
  *) fail "the Documents folder of the Wine folder lies outside it" ;;
esac
lossy "$root/tools/wine-run.sh" "$program" "$(winpath "$work/platform-store")\\" -q
defaults=("$documents"/Quillbox_5-7-Convert_*_????-??-??_????.XML)
[ -f "${defaults[0]}" ] || fail "no export file with the default name in Documents"
"$compare" "$work/here.xml" "${defaults[0]}" || fail "the export in Documents differs"
mkdir "$documents/Quillbox_Export"
lossy "$root/tools/wine-run.sh" "$program" "$(winpath "$work/platform-store")\\" -q
exported=("$documents"/Quillbox_Export/Quillbox_5-7-Convert_*.XML)
[ -f "${exported[0]}" ] || fail "no export file in Documents\\Quillbox_Export"
log=$work/bin/importlog.txt
[ -f "$log" ] || fail "no import log beside the program"
grep -q "## Log File In: $(winpath "$log" | sed 's/\\/\\\\/g')" "$log" || fail "the log names another file"
[ "$(grep -c 'TfrmMain.FormCreate,Starting Up ' "$log")" -eq 4 ] || fail "the log lacks start-up entries"
windows_version=$("$root/tools/wine-run.sh" "$program" --version | tr -d '\r')
[ "$windows_version" = "$("$linux_cli" --version)" ] || fail "versions differ: $windows_version"
version=$(sed -n 's/^project(qb5to7 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$windows_version" = "qb5to7 $version" ] || fail "the version resource says $windows_version, not $version"
zip=build/windows/qb5to7-$version-win64.zip
python3 -m zipfile -l "$zip" | grep -q "qb5to7.exe" || fail "$zip lacks the program"
python3 -m zipfile -l "$zip" | grep -q "README.md" || fail "$zip lacks the README"
lap "Defaults"

echo "== Windows tests passed"
printf '  %s\n' "${timings[@]}"
