#!/usr/bin/env bash
# The editor with a real screen reader: Orca reads it while a user, by keys
# only, inserts a trigger, adds an interval, sets it ON, types 90 s, opens
# the Screen Programmer and starts a run. Each step waits for what Orca
# speaks of it: the interval's state, and at the end "Programming...Done".
# No speech server runs: Orca's debug log, which has every phrase it speaks,
# stands in for the speaker. Exits non-zero at the first phrase not heard.
#
#   screen_reader_test.sh EDITOR
#
# Run it inside on_own_display.sh and on_accessibility_bus.sh.
set -uo pipefail

editor=${1:?usage: screen_reader_test.sh EDITOR}
[[ -n ${DISPLAY:-} && -n ${TAVLIN_ON_ACCESSIBILITY_BUS:-} ]] ||
    { echo "screen_reader_test.sh: run it on a display and an accessibility bus of its own" >&2; exit 2; }

# Orca refuses to start beside another one of the same user, on any display.
if others=$(pgrep -u "$(id -u)" -x orca); then
    echo "FAIL: another Orca of this user runs (pid $others); this test's Orca would not start" >&2
    exit 1
fi

work=$(mktemp -d)
# Orca's settings, and everything it or the editor keeps, stay in here.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
    XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$work/prefs"
log=$work/orca-debug.log
pids=()
failed=
orca_pid=
finish() {
    local pid
    # Orca runs in the session of script's terminal: it is ended by its pid.
    for pid in $orca_pid "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for _ in $(seq 1 50); do
        [[ -n $orca_pid ]] && kill -0 "$orca_pid" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n $orca_pid ]] && kill -9 "$orca_pid" 2>/dev/null
    sleep 0.5
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
    wait 2>/dev/null
    if [[ -n $failed ]]; then
        echo "Orca's whole debug log, kept: $log" >&2
    else
        rm -rf "$work"
    fi
}
trap finish EXIT

# The log since the last key, and what Orca spoke in it.
step_start=0
since_step() { { tr -d '\r' <"$log"; } 2>/dev/null | tail -n +"$((step_start + 1))"; }
spoken() { sed -n "s/^[0-9:.]* - SPEECH OUTPUT: '\\(.*\\)' *{.*/\\1/p"; }
key() {
    step_start=$({ tr -d '\r' <"$log"; } 2>/dev/null | wc -l)
    xdotool key --clearmodifiers "$@"
}
# until_logged WHAT SECONDS PATTERN: waits until the log since the last key
# has a line with PATTERN (a fixed string).
until_logged() {
    local what=$1 limit=$2 pattern=$3 start=$SECONDS
    while ((SECONDS - start < limit)); do
        # (grep -q would stop reading early: pipefail then sees a broken pipe.)
        if since_step | grep -F -- "$pattern" >/dev/null; then
            echo "$what"
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: not within $limit s: $what; Orca said since the last key:" >&2
    since_step | step_start=0
since_step | spoken | sed 's/^/  /' >&2
    failed=1
    exit 1
}
# on ROLE NAME: Orca's point of focus moves to that object. (A text reached
# by Tab selects its value, and Orca 43 often handles the entry's caret
# event first, as it comes before or between GTK's two focus notices: it
# then moves to the text without naming it, saying "selected".)
on() {
    until_logged "Orca is on: $1 $2" 10 "locusOfFocus: [$1 | $2]"
}
# hear PHRASE [SECONDS]: Orca speaks PHRASE, a whole utterance, after the
# last key.
hear() {
    until_logged "heard: $1" "${2:-10}" "SPEECH OUTPUT: '$1'"
}

# Orca writes its debug log in blocks to a file, and line by line to a
# terminal: it writes to one that `script` copies to the log as it comes.
script -q -f -e -c "orca -u '$work/prefs' --debug-file=/dev/tty" "$log" >/dev/null 2>&1 </dev/null &
pids+=($!)
# None ran before: the one that appears is this test's.
for _ in $(seq 1 100); do
    orca_pid=$(pgrep -u "$(id -u)" -x orca) && break
    sleep 0.1
done
[[ -n $orca_pid ]] || { echo "FAIL: Orca did not start" >&2; failed=1; exit 1; }
hear "Screen reader on." 60

"$editor" >"$work/editor.out" 2>&1 &
pids+=($!)
hear "Tavlin - Programmer Timer v2 frame." 30

key ctrl+t
hear "Tavlin - Insert Trigger dialog."
key Return
hear "Trigger 1, 00:00:00: start time text."
key Tab
hear "Trigger 1, 00:00:00: add an interval push button."
key space
# The new interval begins OFF, and the focus goes to its length, selected:
# typing replaces it.
on text "Interval 1 of trigger 00:00:00: length"
xdotool type --delay 100 "90 s"
key shift+Tab
hear "Interval 1 of trigger 00:00:00: OFF toggle button not pressed."
key space
hear "Interval 1 of trigger 00:00:00: ON"
key Tab
on text "Interval 1 of trigger 00:00:00: length"
key Tab
hear "Interval 1 of trigger 00:00:00: delete push button."
key Tab
hear "Program push button."
key space
# 13 bytes take about 12 s, which says the 90 s were taken.
hear "Tavlin - Screen Programmer dialog Ready to program Takes about 12 s."
hear "Start push button."
hear "Ready to program."
key Return
hear "Starting in...3"
hear "Programming..." 20
hear "Programming...Done" 60
echo "PASS: Orca spoke the interval's state and the run's end; all it said:"
step_start=0
since_step | spoken | sed 's/^/  /'
