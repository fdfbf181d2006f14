#!/usr/bin/env bash
# The copy of an unsaved program, through the real editor as a user meets
# it: three edits, then the editor ended by SIGTERM, by SIGKILL a second
# after the last edit, or by the end of its X server; the next start asks to
# recover the program, and Save then writes the same bytes as a Save before
# the end would have. The copy is gone after Save, after No at the save
# prompt and after No at the recovery question, and a second editor leaves
# the first one's copy alone.
#
# Usage: unsaved_copy_test.sh TAVLIN WINDOW_CENSUS   (needs DISPLAY)
set -uo pipefail
# shellcheck source=tests/support/editor_script_test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/editor_script_test.sh"
export XDG_STATE_HOME=$scratch/state
copies=$XDG_STATE_HOME/tavlin
question="Tavlin - Recover program?"
store="$XDG_CONFIG_HOME/Tavlin Controls.conf"
# Tall enough that window_census sees every trigger of the edited program.
printf '[Programmable Timer]\nWidth=400\nHeight=900\nPosX=10\nPosY=10\n' >"$store"

program=$'<TavlinTimer version="100" device="20637">\r
\t<Trigger output="0" type="rtc" days="62" ms="66600000">\r
\t\t<Interval state="1" ms="3600000"/>\r
\t\t<Interval state="0" ms="30000"/>\r
\t</Trigger>\r
\t<Trigger output="0" type="rtc" days="2" ms="3600000">\r
\t\t<Interval state="1" ms="90000"/>\r
\t</Trigger>\r
</TavlinTimer>\r
'
file=$scratch/week.tvl
edited="triggers 5 intervals 6"
editor_pid=

# wait_for WHAT COMMAND...: runs COMMAND every 50 ms until it succeeds, for
# 30 s at most; false (and WHAT noted in $problem) when it never did.
problem=
wait_for() {
    local what=$1 start=$SECONDS
    shift
    until "$@" >/dev/null 2>&1; do
        if ((SECONDS - start >= 30)); then
            problem="$what"
            return 1
        fi
        sleep 0.05
    done
}
# ends PID: waits for the child to end, 30 s at most; then it is killed and
# $problem says so.
ends() {
    local start=$SECONDS state
    [[ -n $1 ]] || return 0
    while state=$(ps -o stat= -p "$1") && [[ $state != Z* ]]; do
        if ((SECONDS - start >= 30)); then
            problem=${problem:-"process $1 did not end"}
            kill -KILL "$1" 2>/dev/null
            wait "$1" 2>/dev/null
            return 1
        fi
        sleep 0.05
    done
    wait "$1" 2>/dev/null
    return 0
}
shows() { [[ $("$census" --timeout 0 "$1") == "$2" ]]; }
copy_count() { find "$copies" -name '*.unsaved' 2>/dev/null | wc -l; }
has_copy() { (($(copy_count) > 0)); }
no_copy() { (($(copy_count) == 0)); }

# start [FILE]: starts the editor; its own pid (signals go to it, not to a
# wrapper) in $editor_pid. Whatever runs when the test ends is ended too.
started=()
trap 'kill -KILL "${started[@]}" 2>/dev/null; rm -rf "$scratch"' EXIT
start() {
    "$tavlin" "$@" >"$scratch/out" 2>"$scratch/err" &
    editor_pid=$!
    started+=("$editor_pid")
}

# keys TITLE KEY...: gives the window with the exact TITLE the focus and
# types the keys into it.
keys() {
    local window
    window=$(xdotool search --sync --onlyvisible --name "^$(sed 's/[][*.?]/\\&/g' <<<"$1")\$" |
        head -n 1)
    shift
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
    # Typed as a keyboard types (keys sent to a window are ignored by GTK).
    xdotool key --delay 100 "$@"
}

# edit_three: the program opened from $file gets three duplicated triggers
# (the focus starts in the first trigger's time).
edit_three() {
    wait_for "the program is shown" shows "$title" "triggers 2 intervals 3" &&
        keys "$title" ctrl+d ctrl+d ctrl+d &&
        wait_for "three edits shown" shows "*$title" "$edited"
}

# save_and_close: Ctrl+S writes the program to its own file; the window is
# then closed as its close box would.
save_and_close() {
    keys "*$title" ctrl+s &&
        wait_for "saved (no \"*\" in the title)" shows "$title" "$edited" &&
        "$census" --timeout 10 --close "$title" >/dev/null &&
        ends "$editor_pid"
}

report() {
    if [[ -n $problem ]]; then
        fail "$1" "$problem"
    else
        pass "$1"
    fi
    problem=
    [[ -n $editor_pid ]] && kill -KILL "$editor_pid" 2>/dev/null
    ends "$editor_pid"
    editor_pid=
    rm -rf "$copies"
}

# The program as Save writes it after the three edits, with the copy kept
# until then and gone after it.
printf '%s' "$program" >"$file"
start "$file"
edit_three && wait_for "a copy while unsaved" has_copy && save_and_close
reference=$scratch/reference.tvl
cp "$file" "$reference"
if [[ -z $problem ]] && ! no_copy; then problem="a copy left after Save"; fi
if [[ -z $problem && -n $(ls -A "$copies" 2>/dev/null) ]]; then
    problem="files left in the state folder: $(ls -A "$copies")"
fi
report "the copy is gone after Save"

# recovers NAME: after the end that the caller brought about, the next start
# asks to recover; Yes shows the program changed, and Save writes the file
# it came from with the bytes of the reference.
recovers() {
    if [[ -z $problem ]] && ! cmp -s <(printf '%s' "$program") "$file"; then
        problem="the file was changed before the recovery"
    fi
    [[ -z $problem ]] && wait_for "a copy after the end" has_copy &&
        start && wait_for "the question \"$question\"" "$census" --timeout 0 "$question" &&
        keys "$question" Return &&
        wait_for "the recovered program shown changed" shows "*$title" "$edited" &&
        save_and_close
    if [[ -z $problem ]] && ! cmp -s "$reference" "$file"; then
        problem="saved after recovery: $(od -c "$file" | head -n 20)"
    fi
    if [[ -z $problem ]] && ! no_copy; then problem="a copy left after the recovered program was saved"; fi
    report "$1"
}

printf '%s' "$program" >"$file"
start "$file"
edit_three && kill -TERM "$editor_pid" && ends "$editor_pid"
recovers "three edits then SIGTERM"

printf '%s' "$program" >"$file"
start "$file"
edit_three && sleep 1 && kill -KILL "$editor_pid"
ends "$editor_pid" 2>/dev/null
recovers "SIGKILL one second after the last edit"

# The editor on an X server of its own, without a window manager, which is
# ended under it.
printf '%s' "$program" >"$file"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb=$!
started+=("$xvfb")
wait_for "the second X server" test -s "$scratch/display"
main_display=$DISPLAY
export DISPLAY=:$(cat "$scratch/display")
start "$file"
edit_three
kill -TERM "$xvfb"
ends "$xvfb"
export DISPLAY=$main_display
if [[ -z $problem ]]; then
    ends "$editor_pid"
fi
recovers "the X server ended under the editor"

# No at the save prompt: the window closes and the copy is gone.
printf '%s' "$program" >"$file"
start "$file"
edit_three && wait_for "a copy while unsaved" has_copy &&
    "$census" --timeout 10 --close "*$title" >/dev/null &&
    wait_for "the save prompt" "$census" --timeout 0 "Tavlin - Save program?" &&
    keys "Tavlin - Save program?" alt+n && ends "$editor_pid"
if [[ -z $problem ]] && ! no_copy; then problem="a copy left after No at the save prompt"; fi
report "the copy is gone after No at the save prompt"

# No at the recovery question removes the copy; the program shown is empty.
printf '%s' "$program" >"$file"
start "$file"
edit_three && kill -TERM "$editor_pid" && ends "$editor_pid" &&
    start && wait_for "the question \"$question\"" "$census" --timeout 0 "$question" &&
    keys "$question" alt+n &&
    wait_for "an empty program" shows "$title" "triggers 0 intervals 0"
if [[ -z $problem ]] && ! no_copy; then problem="a copy left after No"; fi
report "No at the recovery question removes the copy"

# A second editor, started while the first has a copy, asks nothing and
# leaves that copy as it is.
printf '%s' "$program" >"$file"
start "$file"
first=$editor_pid
if edit_three && wait_for "a copy while unsaved" has_copy; then
    before=$(cat "$copies"/*.unsaved | md5sum)
    "$tavlin" >"$scratch/out2" 2>"$scratch/err2" &
    second=$!
    started+=("$second")
    wait_for "the second editor's window" shows "$title" "triggers 0 intervals 0"
    if [[ -z $problem ]] && "$census" --timeout 1 "$question" >/dev/null 2>&1; then
        problem="the second editor asked to recover the first one's program"
    fi
    "$census" --timeout 10 --close "$title" >/dev/null
    ends "$second"
    if [[ -z $problem && $(cat "$copies"/*.unsaved | md5sum) != "$before" ]]; then
        problem="the first editor's copy changed"
    fi
fi
kill -TERM "$first" 2>/dev/null
ends "$first"
editor_pid=
report "a second editor leaves the first one's copy alone"

echo "unsaved copy: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
