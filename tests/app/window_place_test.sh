#!/usr/bin/env bash
# Where the editor's window really appears when it is started as a user
# starts it, with a stored geometry: the position of its frame (the window
# manager's decorations included, or the window itself without a window
# manager) as the X server has it, not as the toolkit reports it. A first
# window of a program takes another road through the toolkit than later
# ones, so each case is a fresh start of the real editor. Closing it stores
# the place it was shown at, so that the next start shows it there again.
#
# Usage: window_place_test.sh TAVLIN WINDOW_CENSUS   (needs DISPLAY)
set -uo pipefail
# shellcheck source=tests/support/editor_script_test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/editor_script_test.sh"
store="$XDG_CONFIG_HOME/Tavlin Controls.conf"

root=$(xwininfo -root | awk '/Window id:/ {print $4}')
if xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; then
    manager="under a window manager"
else
    manager="without a window manager"
fi

# frame_of WINDOW: the top-level window that holds it (the window manager's
# frame, or the window itself when nothing reparented it).
frame_of() {
    local window=$1 parent
    while parent=$(xwininfo -children -id "$window" | awk '/Parent window id:/ {print $4}') &&
        [[ -n $parent && $parent != "$root" ]]; do
        window=$parent
    done
    echo "$window"
}

# geometry_of WINDOW: "X,Y WIDTHxHEIGHT" of the window on the screen.
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x "," y " " w "x" h}'
}

# shown_at: waits for the editor's window to be mapped and for its frame to
# stay where it is for half a second; prints its geometry.
shown_at() {
    local window frame last="" now start=$SECONDS stable=0
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
    [[ -n $window ]] || return 1
    while ((SECONDS - start < 30)); do
        frame=$(frame_of "$window")
        now=$(geometry_of "$frame")
        if [[ $now == "$last" ]]; then
            stable=$((stable + 1))
            ((stable >= 10)) && { echo "$now"; return 0; }
        else
            stable=0
            last=$now
        fi
        sleep 0.05
    done
    return 1
}

stored() {
    local key
    for key in PosX PosY Width Height; do
        grep -a "^$key=" "$store" | tail -n 1 | cut -d= -f2
    done | paste -sd' '
}

# starts_at NAME X Y: with X,Y and 400 x 500 stored, the editor's frame shows
# there at that size, and closing it stores the same again.
starts_at() {
    local name="stored $2,$3 $manager" want="$2,$3 400x500" got
    printf '[Programmable Timer]\nWidth=400\nHeight=500\nPosX=%s\nPosY=%s\n' "$2" "$3" >"$store"
    timeout --foreground 60 "$tavlin" >"$scratch/out" 2>"$scratch/err" &
    local pid=$!
    got=$(shown_at) || got="no window shown"
    "$census" --timeout 10 --close "$title" >/dev/null 2>&1
    wait "$pid"
    if [[ $got != "$want" ]]; then
        fail "$name" "the frame is at $got, expected $want"
    elif [[ $(stored) != "$2 $3 400 500" ]]; then
        fail "$name" "closing it stored PosX PosY Width Height $(stored)"
    else
        pass "$name"
    fi
}

# settles_at WINDOW GEOMETRY: waits until the window's frame has that
# geometry; prints the last one seen.
settles_at() {
    local start=$SECONDS now=""
    while ((SECONDS - start < 15)); do
        now=$(geometry_of "$(frame_of "$1")")
        [[ $now == "$2" ]] && break
        sleep 0.05
    done
    echo "$now"
}

# starts_maximized: with Maximized=1 beside a place and size, the editor's
# window starts maximized; a double click on its title bar, as a user
# un-maximizes it, gives it that place and size, and closing it stores them.
starts_maximized() {
    local name="stored maximized $manager" window state restored=""
    printf '[Programmable Timer]\nWidth=400\nHeight=500\nPosX=200\nPosY=150\nMaximized=1\n' >"$store"
    timeout --foreground 60 "$tavlin" >"$scratch/out" 2>"$scratch/err" &
    local pid=$! start=$SECONDS
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
    state=""
    while [[ -n $window ]] && ((SECONDS - start < 30)); do
        state=$(xprop -id "$window" _NET_WM_STATE)
        [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] && break
        sleep 0.05
    done
    if [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* ]]; then
        # The title bar of the maximized frame spans the top of the screen.
        xdotool mousemove 640 8 click --repeat 2 --delay 100 1
        restored=$(settles_at "$window" "200,150 400x500")
    fi
    "$census" --timeout 10 --close "$title" >/dev/null 2>&1
    wait "$pid"
    if [[ $state != *_NET_WM_STATE_MAXIMIZED_VERT* || $state != *_NET_WM_STATE_MAXIMIZED_HORZ* ]]; then
        fail "$name" "the window manager has it as ${state:-no window}"
    elif [[ $restored != "200,150 400x500" ]]; then
        fail "$name" "un-maximized, the frame is at $restored, expected 200,150 400x500"
    elif [[ $(stored) != "200 150 400 500" ]] || ! grep -qx "Maximized=0" "$store"; then
        fail "$name" "closing it stored PosX PosY Width Height $(stored), $(grep Maximized "$store")"
    else
        pass "$name"
    fi
}

starts_at "a place" 200 150
# A window manager places a window given no place of its own itself; a
# stored 0,0 is a place like any other.
starts_at "the top left corner" 0 0
starts_at "the far corner" 880 524
# Only a window manager maximizes.
[[ $manager == "without a window manager" ]] || starts_maximized

echo "window place: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
