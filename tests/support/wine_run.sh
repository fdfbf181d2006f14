#!/usr/bin/env bash
# Runs a Windows program under Wine in a Wine prefix of its own, made afresh
# in PREFIX_FOLDER, and exits with the program's exit code. Wine draws on the
# display already set (see on_own_display.sh).
#   wine_run.sh PREFIX_FOLDER program.exe [arguments...]
set -euo pipefail

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

export WINEPREFIX=$1
shift
export WINEARCH=win64
# No first-start questions for Mono and Gecko, no menu entries for the
# prefix's shortcuts in the home folder's desktop menus (winemenubuilder),
# and no debugging chatter.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
export WINEDEBUG=-all

rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# The prefix's own server ends with the run, whatever its end.
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" wineboot --init >"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log" >&2; exit 1; }
"$wineserver" -w

status=0
"$wine" "$@" || status=$?
exit "$status"
