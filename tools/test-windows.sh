#!/usr/bin/env bash
# Builds the Windows program with MinGW-w64 and tests it under Wine: the unit tests, then the export
# of fixture stores compared with the export of the program built for this system, the data
# directory read from the registry, the default export and log locations, every path under a
# folder named in other scripts than the ANSI code page's, and the installer.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${QB_JOBS:-$(nproc)}

tools/setup.sh tests windows

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/qb5to7-wine.XXXXXX")
msi_prefix=$(mktemp -d "${TMPDIR:-/tmp}/qb5to7-wine-msi.XXXXXX")
work=$(mktemp -d "${TMPDIR:-/tmp}/qb5to7-windows-test.XXXXXX")
# Wine hands the programs arguments outside ASCII intact only under a UTF-8 locale.
export WINEPREFIX WINEDEBUG=-all LANG=C.UTF-8
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  WINEPREFIX=$msi_prefix "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX" "$msi_prefix" "$work"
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
lap "Defaults"

echo "== Help and hints of the Windows program"
"$root/tools/wine-run.sh" "$program" --help | tr -d '\r' >"$work/help.txt"
grep -q '%LOCALAPPDATA%\\qb5to7\\' "$work/help.txt" || fail "--help does not name the Windows place of the import log"
grep -q '149 Ctrl+Break' "$work/help.txt" || fail "--help does not tell the Windows exit statuses"
grep -q 'C:\\Quillbox5\\Data' "$work/help.txt" || fail "--help gives no Windows example"
! grep -qE '~/|/media/|SIGTERM' "$work/help.txt" || fail "--help tells of Linux on Windows"
[ "$(awk 'length($0) > 80' "$work/help.txt" | wc -l)" = 0 ] || fail "--help passes 80 columns"
# Lines typed at the command prompt (a batch file holds them as typed): a quoted folder that ends
# in a backslash, which the program gets as one argument with the quotation mark and the rest of
# the line in it; a path with spaces not quoted.
typed() {  # typed NAME LINE: runs the line, its output in $work/NAME.txt, its status in $status
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$2" >"$work/$1.bat"
  status=0
  "$root/tools/wine-run.sh" cmd /c "$(winpath "$work/$1.bat")" >"$work/$1.raw" 2>&1 || status=$?
  tr -d '\r' <"$work/$1.raw" >"$work/$1.txt"
}
store_win=$(winpath "$work/platform-store")
typed quoted "$(winpath "$program") \"$store_win\\\" -o y.xml"
[ "$status" -eq 2 ] || fail "a folder with a backslash before its closing mark: exit $status, not 2"
grep -q 'a backslash just before a closing quotation mark' "$work/quoted.txt" ||
  fail "the backslash before the closing mark is not explained: $(cat "$work/quoted.txt")"
grep -qF "qb5to7 \"$store_win\" -o y.xml" "$work/quoted.txt" || fail "no line to type: $(cat "$work/quoted.txt")"
typed cut "$(winpath "$program") C:\\Program Files\\Quillbox5 -q"
[ "$status" -eq 2 ] || fail "a path cut at its spaces: exit $status, not 2"
grep -qF 'in quotation marks: "C:\Program Files\Quillbox5"' "$work/cut.txt" ||
  fail "a path cut at its spaces gets no hint: $(cat "$work/cut.txt")"
lap "Help"

zip=build/windows/qb5to7-$version-win64.zip
# The listing is read whole first: grep -q leaves a pipe early, and the lister's broken pipe would
# fail the check.
listing=$(python3 -m zipfile -l "$zip")
grep -q "qb5to7.exe" <<<"$listing" || fail "$zip lacks the program"
grep -q "qb5to7-gui.exe" <<<"$listing" || fail "$zip lacks the window"
grep -q "README.txt" <<<"$listing" || fail "$zip lacks the README for Windows users"
lap "Zip"

echo "== Every path under a folder named in Cyrillic, CJK and emoji"
# The import log keeps the ANSI code page (WINDOWS-1252 here): what it lacks is written as "?",
# one for each UTF-16 unit (the emoji is two).
uni_name="Дані 数据 🙂"
uni_ansi="???? ?? ??"
uni=$work/$uni_name
mkdir -p "$uni"
cp -r "$work/platform-store" "$uni/store"
lossy run_windows "$(winpath "$uni/store")\\" -o "$(winpath "$uni/export.xml")" --log "$(winpath "$uni/log.txt")" \
  >"$work/uni-out.txt" 2>"$work/uni-err.txt"
"$compare" "$work/here.xml" "$uni/export.xml" || fail "the export under the Unicode folder differs"
# The summary, on standard error since the store loses a clip, names the export file.
grep -qF "to \"$(winpath "$uni/export.xml")\"." "$work/uni-err.txt" ||
  fail "the console does not show the export path in full: $(grep -a 'Exported' "$work/uni-err.txt")"
grep -q "Loading collection \[" "$work/uni-out.txt" || fail "no progress lines on the console"
[ -f "$uni/log.txt" ] || fail "no import log under the Unicode folder"
uni_log_name=$(winpath "$work")\\$uni_ansi\\log.txt
grep -aqF "## Log File In: $uni_log_name" "$uni/log.txt" ||
  fail "the import log does not name itself in the ANSI code page: $(grep -a 'Log File In' "$uni/log.txt")"
grep -aqF "FileName: $(winpath "$work")\\$uni_ansi\\store\\" "$uni/log.txt" ||
  fail "the import log does not name the collection files in the ANSI code page"
if grep -aq "$uni_name" "$uni/log.txt"; then fail "the import log holds UTF-8 names"; fi
# The data directory from a registry value that holds the name.
"$root/tools/wine-run.sh" reg add "$key" /v Directory /t REG_SZ /d "$(winpath "$uni/store")\\" /f >/dev/null
lossy "$root/tools/wine-run.sh" "$program" -o "$(winpath "$uni/from-registry.xml")" --log "$(winpath "$uni/log.txt")" -q
"$compare" "$work/here.xml" "$uni/from-registry.xml" || fail "the registry's Unicode data directory was not converted"
# The same value, read from the Wine folder's registry file by the program of this system.
"$wineserver" -k
serve
lossy "$linux_cli" -o "$work/from-wine-registry-uni.xml" --log "$work/here-log.txt" -q
"$compare" "$uni/from-registry.xml" "$work/from-wine-registry-uni.xml" ||
  fail "this system's program read another data directory from the Wine registry's Unicode value"
lap "Unicode paths"

echo "== Paths longer than 260 characters"
# The store, the export file and the import log lie below a folder of more than 320 characters.
# Wine's GetFinalPathNameByHandleW fails beyond about 260, so there the data directory's real
# path is not known (the walk then follows links without the limit to the store).
long=$uni
while [ ${#long} -lt 320 ]; do long=$long/$uni_name-$(printf 'x%.0s' $(seq 1 20)); done
mkdir -p "$long"
cp -r "$work/platform-store" "$long/store"
lossy run_windows "$(winpath "$long/store")\\" -o "$(winpath "$long/export.xml")" --log "$(winpath "$long/log.txt")" -q
"$compare" "$work/here.xml" "$long/export.xml" || fail "the export with long paths differs"
[ -s "$long/log.txt" ] || fail "no import log at the long path"
# The store is never written at a long path either, not by another letter case.
long_coll=$(find "$long/store" -name _COLL.QB4 | head -1)
long_coll_upper=$long/$(printf '%s' "${long_coll#"$long"/}" | tr a-z A-Z)
coll_sum=$(cksum <"$long_coll")
for args in "-o|$long_coll|--log|$long/log.txt" "-o|$long/export2.xml|--log|$long_coll_upper"; do
  IFS='|' read -r o1 out l1 logp <<<"$args"
  rc=0
  run_windows "$(winpath "$long/store")\\" "$o1" "$(winpath "$out")" "$l1" "$(winpath "$logp")" -q 2>/dev/null || rc=$?
  [ "$rc" -eq 2 ] || fail "exit status $rc, not 2: a long path into the store ($out, $logp)"
done
[ "$(cksum <"$long_coll")" = "$coll_sum" ] || fail "the collection file at the long path changed"
lap "Long paths"

echo "== The installer"
msi=build/windows/qb5to7-$version-win64.msi
[ -f "$msi" ] || fail "no installer $msi"
# A Wine folder of its own, thrown away at the end; Wine writes no menu entries into this desktop.
(
  export WINEPREFIX=$msi_prefix WINEDLLOVERRIDES=winemenubuilder.exe=d
  msi_run() { "$root/tools/wine-run.sh" "$@"; }
  uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
  entries() { msi_run reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | grep -c "DisplayName *REG_SZ *Quillbox 5 -> 7 Import Utility$" || true; }
  installed=$msi_prefix/drive_c/Program\ Files/qb5to7
  msi_run cmd /c exit >/dev/null 2>&1
  msi_run msiexec /i "$(winpath "$msi")" /qn || fail "msiexec /i failed"
  [ -f "$installed/qb5to7.exe" ] || fail "the program is not in Program Files\\qb5to7"
  [ -f "$installed/qb5to7-gui.exe" ] || fail "the window is not in Program Files\\qb5to7"
  cmp -s "$installed/README.txt" docs/README-windows.txt || fail "the README is not beside the programs"
  [ "$(msi_run 'C:\Program Files\qb5to7\qb5to7.exe' --version | tr -d '\r')" = "qb5to7 $version" ] ||
    fail "the installed program does not run"
  # Its import log goes elsewhere: Wine lets anyone write into Program Files, where Windows lets
  # only administrators, and the uninstall removes only what it installed.
  lossy msi_run 'C:\Program Files\qb5to7\qb5to7.exe' "$(winpath "$uni/store")\\" -o "$(winpath "$work/installed.xml")" \
    --log "$(winpath "$work/installed-log.txt")" -q
  "$compare" "$work/here.xml" "$work/installed.xml" || fail "the installed program exports otherwise"
  [ "$(entries)" -eq 1 ] || fail "no entry in Apps & features"
  msi_run reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | grep -q "Publisher *REG_SZ *The qb5to7 developers$" ||
    fail "Apps & features does not name the program's authors as its publisher"
  # The installed size in KiB as the package gives it (ARPSIZE; Wine keeps it as Size and leaves
  # EstimatedSize at 0, where Windows reckons it itself).
  size=$(msi_run reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | sed -n 's/^ *Size *REG_SZ *\([0-9]*\)$/\1/p')
  summed=$(( ($(stat -c %s "$installed/qb5to7.exe") + $(stat -c %s "$installed/qb5to7-gui.exe") + $(stat -c %s "$installed/README.txt") + 1023) / 1024 ))
  [ "${size:-0}" -eq "$summed" ] || fail "Apps & features shows the size ${size:-none}, not $summed KiB"
  # A Start-menu shortcut where the installer has one (the window's, where it is built).
  shortcut=no
  if grep -q "<Shortcut " build/windows/qb5to7.wxs; then
    shortcut=yes
    find "$msi_prefix/drive_c" -path "*Start Menu/Programs/qb5to7/Quillbox 5 to 7 Import Utility.lnk" | grep -q . ||
      fail "no Start-menu shortcut named after the window"
  fi
  # A newer version replaces this one: one entry, the newer files.
  IFS=. read -r major minor patch _ <<<"$version"
  newer=$major.$minor.$((patch + 1)).0
  (cd build/windows && wixl -a x64 -D "Version=$newer" -D "Size=$summed" -o "$work/newer.msi" qb5to7.wxs) 2>/dev/null
  msi_run msiexec /i "$(winpath "$work/newer.msi")" /qn || fail "msiexec /i of the newer version failed"
  [ "$(entries)" -eq 1 ] || fail "the newer version did not replace the older one ($(entries) entries)"
  msi_run reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | grep -q "DisplayVersion *REG_SZ *$newer$" ||
    fail "Apps & features does not show version $newer"
  msi_run msiexec /x "$(winpath "$work/newer.msi")" /qn || fail "msiexec /x failed"
  [ ! -e "$installed" ] || fail "the uninstall left Program Files\\qb5to7 behind"
  [ "$(entries)" -eq 0 ] || fail "the uninstall left its entry in Apps & features"
  if [ "$shortcut" = yes ] && find "$msi_prefix/drive_c" -name "*.lnk" | grep -q "Import Utility"; then
    fail "the uninstall left the shortcut behind"
  fi
  WINEPREFIX=$msi_prefix "$wineserver" -k >/dev/null 2>&1 || true
)
lap "Installer"

echo "== Windows tests passed"
printf '  %s\n' "${timings[@]}"
