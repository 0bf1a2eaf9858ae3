#!/bin/sh
# Runs a Windows program that opens windows under Wine on a virtual X display of its own (Xvfb):
# the window's tests and the maker of its picture. WINEPREFIX names the Wine folder, one that no
# program without a display uses, since the desktop of a Wine folder lives on the display it was
# started with. In it, windows are left unmanaged (there is no window manager on the virtual
# display): Wine draws their frames itself and does not wait for one to place them.
# QB_DPI, when set, is the DPI of the Wine folder's screen (96 at 100 %), kept in the folder.
# Usage: WINEPREFIX=DIR [QB_DPI=N] tools/wine-window-run.sh PROGRAM [ARGUMENT...]
# Needs Xvfb and xauth (Debian packages xvfb, xauth).
set -eu
: "${WINEPREFIX:?the Wine folder of the window programs}"
export WINEPREFIX
here=$(dirname "$0")
screen=${QB_SCREEN:-1280x800x24}
dpi=${QB_DPI:-96}
xvfb-run -a -s "-screen 0 $screen -dpi $dpi" sh -c '
  set -e
  here=$1
  dpi=$2
  shift 2
  # The settings are read when a program starts: the server is ended, so the next one reads them.
  wineserver=$(dirname "${QB_WINE:-/usr/lib/wine/wine64}")/wineserver
  [ -x "$wineserver" ] || wineserver=$(command -v wineserver)
  if [ ! -f "$WINEPREFIX/.unmanaged-windows" ]; then
    "$here/wine-run.sh" reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f >/dev/null
    "$wineserver" -k 2>/dev/null || true
    touch "$WINEPREFIX/.unmanaged-windows"
  fi
  if [ "$(cat "$WINEPREFIX/.dpi" 2>/dev/null)" != "$dpi" ]; then
    "$here/wine-run.sh" reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
    "$here/wine-run.sh" reg add "HKLM\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts" \
      /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
    "$wineserver" -k 2>/dev/null || true
    echo "$dpi" >"$WINEPREFIX/.dpi"
  fi
  exec "$here/wine-run.sh" "$@"
' sh "$here" "$dpi" "$@"
