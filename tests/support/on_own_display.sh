#!/usr/bin/env bash
# Runs a command on an X server of its own, a virtual screen, with the openbox
# window manager on it as on a desktop, or with none.
#   on_own_display.sh [--no-window-manager] [--screen WIDTHxHEIGHT] [--fps N]
#                     [--] command...
# --fps gives the server's Present clock N frames a second (60 unless told).
# The command finds the server's process in TAVLIN_TEST_XSERVER_PID.
set -euo pipefail

window_manager=openbox
screen=1280x1024
present=()
while [[ $# -gt 0 ]]; do
    case $1 in
        --no-window-manager) window_manager=""; shift ;;
        --screen) screen=$2; shift 2 ;;
        --fps) present=(-fakescreenfps "$2"); shift 2 ;;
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

# alive PID: whether that child still runs.
alive() {
    kill -0 "$1" 2>/dev/null
}

# wait_for SECONDS PID COMMAND...: true once the command succeeds, within
# the given time and while the process PID (which is to make it succeed)
# still runs.
wait_for() {
    local seconds=$1 pid=$2 start=$SECONDS
    shift 2
    until "$@" >/dev/null 2>&1; do
        ((SECONDS - start < seconds)) && alive "$pid" || return 1
        sleep 0.05
    done
}

manages() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"
}

# gave_up STEP: says which step of the start failed and what was seen then,
# so that a display that did not come up can be told from a slow machine.
gave_up() {
    {
        echo "on_own_display.sh: $1 (after $((SECONDS - started)) s)"
        echo "  load average: $(cat /proc/loadavg)"
        echo "  X server $xvfb_pid: $(alive "$xvfb_pid" && echo running, state "$(awk '{print $3}' "/proc/$xvfb_pid/stat" 2>/dev/null)", waiting in "$(cat "/proc/$xvfb_pid/wchan" 2>/dev/null)" || echo ended)"
        echo "  display number written: '$(cat "$work/display" 2>/dev/null)'"
        echo "  X sockets: $(grep -o '@*/tmp/.X11-unix/X[0-9]*' /proc/net/unix 2>/dev/null | sort -u | tr '\n' ' ')"
        echo "  X server's output:"; sed 's/^/    /' "$work/xvfb.log" 2>/dev/null
        if [[ -n ${wm_pid:-} ]]; then
            echo "  $window_manager $wm_pid: $(alive "$wm_pid" && echo running || echo ended)"
            echo "  $window_manager's output:"; sed 's/^/    /' "$work/wm.log" 2>/dev/null
        fi
    } >&2
    exit 1
}

# One X server, and the window manager on it. The server picks a free
# display number itself and writes it once it accepts clients. A loaded
# machine may take seconds for each step; one that never ends is reported.
# No reset when the last client leaves (-noreset): the server would reset
# after the xprop below, and a client connecting meanwhile (the window
# manager) is turned away; measured here with four displays starting at
# once, 35 of 320 starts failed so, and none of 320 with -noreset.
started=$SECONDS
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset "${present[@]}" 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
export TAVLIN_TEST_XSERVER_PID=$xvfb_pid
pids+=("$xvfb_pid")
wait_for 30 "$xvfb_pid" test -s "$work/display" || gave_up "the X server wrote no display number"
export DISPLAY=":$(head -n 1 "$work/display")"
wait_for 30 "$xvfb_pid" xprop -root || gave_up "the X server on $DISPLAY answers no client"
if [[ -n $window_manager ]]; then
    # openbox keeps its log in the cache folder: this display's own, not
    # the user's.
    XDG_CACHE_HOME=$work/cache "$window_manager" --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    pids+=("$wm_pid")
    wait_for 30 "$wm_pid" manages || gave_up "$window_manager does not manage $DISPLAY"
fi

# A critical error of GTK or GLib in what runs here ends it there, so that
# no test passes over one.
G_DEBUG=fatal-criticals${G_DEBUG:+,$G_DEBUG} "$@"
