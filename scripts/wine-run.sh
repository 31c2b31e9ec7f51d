#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix (created on
# first use under build/wine-prefix), with Wine's own chatter silenced.
# Several test programs may start at once: the first one creates the prefix
# while the others wait on a lock.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$root/build/wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: nothing here needs them, and Wine would offer to install
# them. No debugger either: with it, a crash outside the main thread ends the
# program with status 0, so a test run would take it for a success; without
# it every crash ends the program with the exception code (5 for an access
# violation) and one line on standard error. Set WINEDLLOVERRIDES to
# "mscoree,mshtml=" to get the debugger's backtraces back.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

ready="$WINEPREFIX/.created-by-wine-run"
if [ ! -f "$ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$ready" ]; then
    # Also completes a prefix that an interrupted first run left half made.
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1
    touch "$ready"
  fi
  flock -u 9
  exec 9>&-
fi

# A server that outlives each program by a few seconds: the next program of
# a test run then starts in about 0.1 s instead of booting Wine again. It
# quits by itself. When this starts it (none was running), Wine's background
# programs are started next with no standard streams: started by the program
# below they would inherit its output and hold a caller's pipe open until
# they quit, seconds after the program ended.
if "$wineserver" -p"${WINE_RUN_PERSIST:-10}" </dev/null >/dev/null 2>&1; then
  "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
fi
exec "$wine" "$@"
