# Sourced by the tests of the installed Windows editor under Wine: their
# command line, the Wine programs, the PASS/FAIL count and the helpers that
# drive the editor's windows.

# wine_test_arguments COUNT USAGE ARGUMENTS...: exits 2, printing USAGE,
# unless there are COUNT arguments and a DISPLAY. The arguments begin with
# INSTALLER WINDOW_TEXTS (set as installer and window_texts) and end with
# the Wine prefix's folder, a folder of the test's own (exported as
# WINEPREFIX, made afresh by fresh_prefix).
wine_test_arguments() {
    local count=$1 usage=$2
    shift 2
    if [[ $# -ne $count || -z "${DISPLAY:-}" ]]; then
        echo "usage: DISPLAY=... $0 $usage" >&2
        exit 2
    fi
    installer=$(realpath "$1")
    window_texts=$(realpath "$2")
    export WINEPREFIX=${!#}
}

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
# winemenubuilder would put the Start-menu shortcut into the home folder's
# desktop menus.
export WINEARCH=win64 WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d" WINEDEBUG=-all
title="Tavlin - Programmer Timer v2"

passed=0
failed=0
pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1: $2"; failed=$((failed + 1)); }

# The Wine process of the editor the test started, if it still runs.
editor_pid=
# stop_wine: ends that editor and every Wine process of the prefix.
stop_wine() {
    [[ -n $editor_pid ]] && kill "$editor_pid" 2>/dev/null
    "$wineserver" -k 2>/dev/null
}
# fresh_prefix: WINEPREFIX made anew by wineboot; exits 1 when it cannot be.
fresh_prefix() {
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    if ! timeout 300 "$wine" wineboot --init >"$WINEPREFIX.log" 2>&1 || ! timeout 120 "$wineserver" -w; then
        cat "$WINEPREFIX.log" >&2
        echo "FAIL: a fresh Wine prefix" >&2
        exit 1
    fi
}

# windows_path UNIX_PATH: the path as Windows programs in the prefix name it.
windows_path() { timeout 60 "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
# window_texts PROGRAM ARGUMENTS...: what the Windows PROGRAM prints.
# Through a file, not a pipe: the first Wine program that asks for windows
# may start the prefix's desktop process, which would keep a pipe open.
# PROGRAM waits 30 s at most; Wine's start is given 90 s more.
window_texts() {
    local status=0
    timeout 120 "$wine" "$@" >"$WINEPREFIX.texts" 2>&1 || status=$?
    tr -d '\r' <"$WINEPREFIX.texts"
    return "$status"
}
# shown_window XDOTOOL_SEARCH_OPTIONS...: the first X window the search
# finds, once it is shown (within 20 s).
shown_window() {
    local id tries
    for tries in $(seq 1 100); do
        id=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}
# press_in WINDOW KEYS: the keys typed into the X window WINDOW (once it
# has the focus, or 20 s later: what the keys then did is the caller's check).
press_in() {
    local id=$1
    shift
    timeout 20 xdotool windowactivate --sync "$id" 2>/dev/null || timeout 20 xdotool windowfocus --sync "$id"
    xdotool key --clearmodifiers "$@"
}
# wait_for_exit PID SECONDS: whether the process ended within SECONDS.
wait_for_exit() {
    local tries
    for tries in $(seq 1 $(($2 * 5))); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.2
    done
    return 1
}
