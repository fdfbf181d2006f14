#!/usr/bin/env bash
# The editor with a real screen reader: Orca reads it while a user, by keys
# only, inserts a trigger, adds an interval, sets it ON, types 90 s, opens
# the Screen Programmer and starts a run, then unticks every day of the
# trigger and deletes it. Each step waits for what Orca speaks of it: the
# interval's state, "Programming...Done", each day box, the button that
# inserts the first trigger.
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
# The empty window's focus is on the button that inserts the first trigger,
# heard with the hint.
hear "Insert Clock Trigger push button."
hear "Insert > Clock Trigger (Ctrl+T) adds the first trigger."

key ctrl+t
hear "Tavlin - Insert Trigger dialog."
key Return
hear "Trigger 1, 00:00:00: start time text."
key Tab
hear "Trigger 1, 00:00:00: add an interval push button."
key space
# The new interval begins OFF, and the focus goes to its length, selected
# (typing replaces it), where the new interval and its bytes are told.
on text "Interval 1 of trigger 1, 00:00:00: length"
hear "Interval 1 added, OFF, 00:00:00. 13 of 127 bytes."
key shift+Tab
hear "Interval 1 of trigger 1, 00:00:00: OFF toggle button not pressed."
key space
hear "Interval 1 of trigger 1, 00:00:00: ON"
key Tab
on text "Interval 1 of trigger 1, 00:00:00: length"
# Tab into a text selects it: typing replaces it. A length too long is
# marked as the focus leaves, and the mark's sentence is heard; mended, the
# mark's going is.
xdotool type --delay 100 "10 h"
key Tab
hear "Every interval must be shorter than 09:06:08. Unable to program."
key shift+Tab
on text "Interval 1 of trigger 1, 00:00:00: length"
xdotool type --delay 100 "90 s"
key Tab
hear "Mark gone."
key Tab
hear "Program push button."
key space
# 13 bytes take about 12 s, which says the 90 s were taken. What to do is
# read as the dialog's text, after the time (the log breaks the phrase where
# the text wraps, after its first sentence).
opened="Tavlin - Screen Programmer dialog Ready to program Takes about 12 s Hold the timer's light sensor flat against the panel and press Start."
until_logged "heard: $opened" 10 "SPEECH OUTPUT: '$opened"
hear "Start push button."
hear "Ready to program."
key Return
hear "Starting in...3"
hear "Programming..." 20
hear "Programming...Done" 60
# A trigger with no day ticked is marked, and still read: the days are
# unticked from the last, back from Program.
key Escape
hear "Program push button."
key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
hear "Trigger 1, 00:00:00: Saturday check box checked."
for day in Saturday Friday Thursday Wednesday Tuesday Monday Sunday; do
    [[ $day == Saturday ]] || { key shift+Tab; hear "Trigger 1, 00:00:00: $day check box checked."; }
    key space
    hear "not checked"
done
key Tab
hear "Trigger 1, 00:00:00: Monday check box not checked."
kill -0 "${pids[-1]}" || { echo "FAIL: the editor ended with no day ticked" >&2; failed=1; exit 1; }
# The last trigger deleted: the focus is back on the button, which tells
# the bytes after the hint.
key shift+Tab shift+Tab
hear "Trigger 1, 00:00:00: delete push button."
key space
hear "Insert Clock Trigger push button."
hear "Insert > Clock Trigger (Ctrl+T) adds the first trigger. 0 of 127 bytes."
# Undo brings the trigger back, and says so where the focus goes.
key ctrl+z
hear "Start time, e.g. 07:30:00 or 7:30:00 pm. Undo: delete trigger 00:00:00. 13 of 127 bytes."

# A program of 127 bytes, the most the device holds, opened anew: one more
# interval is heard over.
kill "${pids[-1]}"
program=$work/full.tvl
{
    printf '<TavlinTimer version="100" device="20637">\r\n'
    for minute in $(seq 0 19); do
        printf '\t<Trigger output="0" type="rtc" days="254" ms="%d">\r\n' $((minute * 60000))
        printf '\t\t<Interval state="1" ms="60000"/>\r\n\t</Trigger>\r\n'
    done
    printf '</TavlinTimer>\r\n'
} >"$program"
"$editor" "$program" >"$work/editor-full.out" 2>&1 &
pids+=($!)
# Ended by a signal with its changes unsaved, the editor kept a copy: the
# next start asks about it first, and closing the question declines it.
until_logged "heard: the question about the unsaved program" 30 \
    "SPEECH OUTPUT: 'Recover the unsaved program from "
hear "Yes push button."
key Escape
hear "Tavlin - Programmer Timer v2 frame." 30
key Tab
hear "Trigger 1, 00:00:00: add an interval push button."
key space
on text "Interval 2 of trigger 1, 00:00:00: length"
hear "Interval 2 added, OFF, 00:00:00. 129 of 127 bytes, 2 bytes over the device's 127."
echo "PASS: Orca spoke the interval's state and the run's end; all it said:"
step_start=0
since_step | spoken | sed 's/^/  /'
