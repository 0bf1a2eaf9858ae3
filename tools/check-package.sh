#!/usr/bin/env bash
# Makes the Debian package of the release build and checks it: the files it holds, its fields,
# lintian (no error), the AppStream metadata, and the programs and manual pages unpacked into a
# throw-away root. Exits non-zero at the first fault.
# Usage: tools/check-package.sh [PACKAGE.deb]   (without one: cpack --preset deb, after a release build)
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "check-package: $*" >&2
  exit 1
}

if [ $# -ge 1 ]; then
  deb=$1
else
  rm -f build/release/package/qb5to7_*.deb
  cpackLog=$(cpack --preset deb 2>&1) || { echo "$cpackLog" >&2; fail "cpack failed"; }
  debs=(build/release/package/qb5to7_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
  deb=${debs[0]}
fi
echo "check-package: $deb"

metainfo=usr/share/metainfo/io.github.qb5to7.qb5to7.metainfo.xml
expected=(
  usr/bin/qb5to7
  usr/bin/qb5to7-gui
  usr/share/applications/qb5to7.desktop
  usr/share/doc/qb5to7/README.md
  usr/share/doc/qb5to7/changelog.gz
  usr/share/doc/qb5to7/copyright
  usr/share/icons/hicolor/256x256/apps/qb5to7.png
  usr/share/icons/hicolor/scalable/apps/qb5to7.svg
  usr/share/man/man1/qb5to7-gui.1.gz
  usr/share/man/man1/qb5to7.1.gz
  "$metainfo"
)

# The files: exactly the expected ones, nothing missing and nothing else (no test or library files).
held=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$held" != "$wanted" ]; then
  diff <(echo "$wanted") <(echo "$held") >&2 || true
  fail "the package's files differ from the expected ones (< missing, > unexpected)"
fi

# The fields: one version for the package, its changelog and its AppStream release; dependencies
# found from the programs' shared libraries.
version=$(dpkg-deb -f "$deb" Version)
changelogVersion=$(dpkg-parsechangelog -l packaging/changelog -S Version)
[ "$version" = "$changelogVersion" ] ||
  fail "package version $version, but packaging/changelog starts with $changelogVersion"
releaseVersion=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "packaging/${metainfo##*/}" | head -n 1)
[ "$version" = "$releaseVersion" ] ||
  fail "package version $version, but the metainfo's newest release is $releaseVersion"
depends=$(dpkg-deb -f "$deb" Depends)
dependNames=$(tr ',|' '\n\n' <<<"$depends" | awk '{ print $1 }')
for lib in libc6 libstdc++6 zlib1g libqt6widgets6; do
  grep -qxF "$lib" <<<"$dependNames" || fail "Depends lacks $lib: $depends"
done

# Its dependencies can be met here: apt simulates the install (nothing is changed).
apt-get -s -qq install "$(realpath "$deb")" >/dev/null || fail "apt cannot install $deb here"

# lintian: warnings are shown, an error fails.
lintianOut=$(lintian --fail-on none "$deb" 2>/dev/null)
[ -z "$lintianOut" ] || echo "$lintianOut"
if grep -q '^E: ' <<<"$lintianOut"; then
  fail "lintian reports errors"
fi

# Unpacked into a throw-away root: the metadata, the desktop entry, the programs and the pages.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root/pkg"
mkdir -p "$root/home" "$root/out"
export HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config" XDG_STATE_HOME="$root/home/.local/state"

appstreamcli validate --no-net "$root/pkg/$metainfo" >/dev/null ||
  fail "appstreamcli does not accept $metainfo"
grep -qx 'Exec=qb5to7-gui %f' "$root/pkg/usr/share/applications/qb5to7.desktop" ||
  fail "the desktop entry's Exec line does not pass a folder (%f)"

cliVersion=$("$root/pkg/usr/bin/qb5to7" --version)
[ "$cliVersion" = "qb5to7 $version" ] || fail "qb5to7 --version says '$cliVersion', the package is $version"
# The sample store loses its damaged item by design: the export is written and the status is 3.
status=0
"$root/pkg/usr/bin/qb5to7" -q -o "$root/out/sample.xml" examples/store 2>"$root/out/sample-err.txt" || status=$?
[ "$status" -eq 3 ] || fail "the packaged qb5to7 did not convert examples/store (exit status $status)"
xmllint --noout "$root/out/sample.xml" || fail "the packaged qb5to7 wrote no well-formed export"

# The window starts and stays up until it is ended (exit 124 from timeout), on Qt's offscreen platform.
rc=0
QT_QPA_PLATFORM=offscreen timeout 5 "$root/pkg/usr/bin/qb5to7-gui" >/dev/null 2>&1 || rc=$?
[ "$rc" -eq 124 ] || fail "the packaged qb5to7-gui ended by itself at start (exit $rc)"

for page in qb5to7 qb5to7-gui; do
  file="$root/pkg/usr/share/man/man1/$page.1.gz"
  warnings=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $page.1: $warnings"
  text=$(LC_ALL=C MANWIDTH=80 man -l "$file" 2>/dev/null)
  grep -q "^NAME" <<<"$text" || fail "man -l shows no NAME section for $page.1"
done
# The generated page carries the program's own options.
for option in --output --log --codepage --quiet; do
  grep -q -- "$option" <<<"$(LC_ALL=C MANWIDTH=80 man -l "$root/pkg/usr/share/man/man1/qb5to7.1.gz")" ||
    fail "the manual page of qb5to7 lacks $option"
done

echo "check-package: $deb is complete, lintian reports no error, and its programs run"
