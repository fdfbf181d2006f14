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
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display number itself and writes it once it
# accepts clients, so parallel runs never race for one.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 200); do
    [[ -s $work/display ]] && break
    sleep 0.05
done
[[ -s $work/display ]] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

if [[ -n $window_manager ]]; then
    "$window_manager" --sm-disable >"$work/wm.log" 2>&1 &
    pids+=($!)
    # A window manager announces itself on the root window once it manages.
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
        { echo "$window_manager did not start:" >&2; cat "$work/wm.log" >&2; exit 1; }
fi

"$@"
