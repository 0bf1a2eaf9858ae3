#!/bin/sh
# Runs a Windows program that opens windows under Wine on a virtual X display of its own (Xvfb):
# the window's tests and the maker of its picture. WINEPREFIX names the Wine folder, one that no
# program without a display uses, since the desktop of a Wine folder lives on the display it was
# started with. In it, windows are left unmanaged (there is no window manager on the virtual
# display): Wine draws their frames itself and does not wait for one to place them.
# Usage: WINEPREFIX=DIR tools/wine-window-run.sh PROGRAM [ARGUMENT...]
# Needs Xvfb and xauth (Debian packages xvfb, xauth).
set -eu
: "${WINEPREFIX:?the Wine folder of the window programs}"
export WINEPREFIX
here=$(dirname "$0")
screen=${QB_SCREEN:-1280x800x24}
xvfb-run -a -s "-screen 0 $screen -dpi 96" sh -c '
  set -e
  here=$1
  shift
  if [ ! -f "$WINEPREFIX/.unmanaged-windows" ]; then
    "$here/wine-run.sh" reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f >/dev/null
    # The setting is read when a program starts: the server is ended, so the next one reads it.
    wineserver=$(dirname "${QB_WINE:-/usr/lib/wine/wine64}")/wineserver
    [ -x "$wineserver" ] || wineserver=$(command -v wineserver)
    "$wineserver" -k 2>/dev/null || true
    touch "$WINEPREFIX/.unmanaged-windows"
  fi
  exec "$here/wine-run.sh" "$@"
' sh "$here" "$@"
