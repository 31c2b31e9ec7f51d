#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix (created on
# first use under build/wine-prefix), with Wine's own chatter silenced.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$root/build/wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ ! -d "$WINEPREFIX" ]; then
  mkdir -p "$WINEPREFIX"
  /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || true
fi
# A server that outlives each program by a few seconds: the next program of
# a test run then starts in about 0.1 s instead of booting Wine again. It
# quits by itself; when one is already running this does nothing.
/usr/lib/wine/wineserver64 -p"${WINE_RUN_PERSIST:-10}" >/dev/null 2>&1 || true
exec /usr/lib/wine/wine64 "$@"
