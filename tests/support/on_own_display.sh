#!/usr/bin/env bash
# Runs a command on an X server of its own, a virtual screen, with the openbox
# window manager on it as on a desktop, or with none.
#   on_own_display.sh [--no-window-manager] [--screen WIDTHxHEIGHT] [--] command...
set -euo pipefail

window_manager=openbox
screen=1280x1024
while [[ $# -gt 0 ]]; do
    case $1 in
        --no-window-manager) window_manager=""; shift ;;
        --screen) screen=$2; shift 2 ;;
        --) shift; break ;;
        *) break ;;
    esac
done

work=$(mktemp -d)
pids=()
stop_all() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

# wait_for COMMAND...: true once the command succeeds, within ten seconds.
wait_for() {
    for _ in $(seq 200); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

manages() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"
}

# start_display: one X server, and the window manager on it. The server
# picks a free display number itself and writes it once it accepts clients.
start_display() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    wait_for test -s "$work/display" || return 1
    export DISPLAY=":$(head -n 1 "$work/display")"
    wait_for xprop -root || return 1
    if [[ -n $window_manager ]]; then
        "$window_manager" --sm-disable >"$work/wm.log" 2>&1 &
        pids+=($!)
        wait_for manages || return 1
    fi
}

# On a shared machine another program's X server may vanish from under the
# display number just taken; a new server is tried then.
for attempt in 1 2 3; do
    start_display && break
    echo "display attempt $attempt failed:" >&2
    cat "$work/xvfb.log" "$work/wm.log" 2>/dev/null >&2 || true
    stop_all
    [[ $attempt -eq 3 ]] && exit 1
done

"$@"
