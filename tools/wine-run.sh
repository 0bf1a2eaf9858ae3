#!/bin/sh
# Runs a Windows program of the cross build under Wine: the emulator that CTest and the build use.
# WINEPREFIX, when set, names the Wine folder to use; otherwise one in the temporary folder is made
# (and kept for the next run). Messages of Wine itself are silenced.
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
      "$wine" wineboot -i >/dev/null 2>&1 || true
      wineserver_bin=$(dirname "$wine")/wineserver
      [ -x "$wineserver_bin" ] && "$wineserver_bin" -w || true
    fi
  ) 9>"$WINEPREFIX/.init-lock"
fi
exec "$wine" "$@"
