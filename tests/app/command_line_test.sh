#!/usr/bin/env bash
# The editor's command line, through the real program as a shell starts it:
# exit code, what is printed where, whether a window opens (and that
# --help, --version and usage errors need no display), and for a file the
# program the window shows, counted from the screen by window_census.
#
# Usage: command_line_test.sh TAVLIN WINDOW_CENSUS   (needs DISPLAY)
set -uo pipefail
# shellcheck source=tests/support/editor_script_test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/editor_script_test.sh"
error_title="Tavlin - Open error"

# Two triggers with three intervals in all, stored out of order.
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
mkdir -p "$scratch/work/my programs"
cd "$scratch/work" || exit 1
printf '%s' "$program" >week.tvl
printf '%s' "$program" >-week.tvl
printf '%s' "$program" >"my programs/prøve fil.tvl"
printf '%s' "$program" >$'pr\xf8ve.tvl'
printf '<TavlinTimer version="100" device="20637">\r\n\tnot a trigger\r\n' >broken.tvl

# answers NAME EXIT STDOUT STDERR -- ARGS...: runs the editor without any
# display and compares its exit code and its whole output on each stream.
answers() {
    local name=$1 want_exit=$2 want_out=$3 want_err=$4
    shift 5
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$tavlin" "$@" \
        >"$scratch/out" 2>"$scratch/err"
    local got_exit=$?
    if [[ $got_exit -ne $want_exit ]]; then
        fail "$name" "exit code $got_exit, expected $want_exit; stderr: $(cat "$scratch/err")"
    elif [[ "$(cat "$scratch/out")" != "$want_out" ]]; then
        fail "$name" "standard output was: $(cat "$scratch/out")"
    elif [[ "$(cat "$scratch/err")" != "$want_err" ]]; then
        fail "$name" "standard error was: $(cat "$scratch/err")"
    else
        pass "$name"
    fi
}

# shows NAME LOCALE TRIGGERS INTERVALS ERROR_BOX -- ARGS...: starts the
# editor on the display, checks for the open error box (yes/no), counts the
# program that the main window shows, closes the window as its close box
# would and expects the editor to end with 0 and no usage text.
shows() {
    local name=$1 locale=$2 want="triggers $3 intervals $4" error_box=$5
    shift 6
    LC_ALL=$locale timeout --foreground 60 "$tavlin" "$@" >"$scratch/out" 2>"$scratch/err" &
    local pid=$! problem=
    if [[ $error_box == yes ]]; then
        "$census" --timeout 30 --close "$error_title" >/dev/null ||
            problem="no \"$error_title\" box"
    fi
    local got
    got=$("$census" --timeout 30 "$title")
    if [[ -z "$problem" && "$got" != "$want" ]]; then
        problem="window shows \"${got:-no window \"$title\"}\", expected \"$want\""
    fi
    if [[ -z "$problem" && $error_box == no ]] &&
        "$census" --timeout 0 "$error_title" >/dev/null 2>&1; then
        problem="an unexpected \"$error_title\" box"
    fi
    [[ $error_box == no ]] || "$census" --timeout 0 --close "$error_title" >/dev/null 2>&1
    "$census" --timeout 5 --close "$title" >/dev/null 2>&1
    # The window closes at once (nothing was changed, so nothing is asked)
    # and the editor ends; timeout ends it with 124 otherwise.
    wait "$pid"
    local got_exit=$?
    if [[ -z "$problem" && $got_exit -eq 124 ]]; then
        problem="the editor did not end when its window was closed"
    elif [[ -z "$problem" && $got_exit -ne 0 ]]; then
        problem="exit code $got_exit; stderr: $(cat "$scratch/err")"
    fi
    if [[ -z "$problem" && -s "$scratch/out" ]]; then
        problem="standard output was: $(cat "$scratch/out")"
    fi
    if [[ -z "$problem" ]] && grep -q Usage "$scratch/err"; then
        problem="usage on standard error: $(cat "$scratch/err")"
    fi
    # No toolkit or library warning either, critical or not.
    if [[ -z "$problem" ]] && grep -Eq -- '-(CRITICAL|WARNING) \*\*' "$scratch/err"; then
        problem="a warning on standard error: $(cat "$scratch/err")"
    fi
    if [[ -n "$problem" ]]; then
        fail "$name" "$problem"
    else
        pass "$name"
    fi
}

usage=$'Usage: tavlin [FILE]
Starts the Tavlin Programmer Timer editor with the program in FILE
(a .tvl file), or with an empty program when no file is given.

  --help     show this help and exit
  --version  show the version and exit
  --         treat the arguments that follow as file names'

#       name                             exit  stdout                          stderr
answers "--help"                         0     "$usage"                        "" -- --help
answers "--version"                      0     "Tavlin Programmer Timer 2.02"  "" -- --version
answers "--version beside a file"        0     "Tavlin Programmer Timer 2.02"  "" -- week.tvl --version
answers "unknown option"                 2     ""  "tavlin: unknown option --bogus
$usage" -- --bogus
answers "a toolkit option"               2     ""  "tavlin: unknown option --display=:0
$usage" -- --display=:0
answers "two files"                      2     ""  "tavlin: only one file can be opened at a time
$usage" -- week.tvl broken.tvl
answers "an option that is not UTF-8"    2     ""  "tavlin: an argument is not UTF-8 text
$usage" -- $'--pr\xf8ve'

#     name                                 LC_ALL   triggers intervals error box
shows "no argument"                        C.UTF-8  0 0 no  --
shows "one file, relative path"            C.UTF-8  2 3 no  -- week.tvl
# File > Open Recent lists the file by its whole path, so that it opens again
# from wherever the editor is started next.
recent=$(grep -a '^file1=' "$XDG_CONFIG_HOME/Tavlin Controls.conf")
if [[ "$recent" == "file1=$scratch/work/week.tvl" ]]; then
    pass "a relative path is remembered whole"
else
    fail "a relative path is remembered whole" "the store lists: $recent"
fi
shows "a missing file"                     C.UTF-8  0 0 yes -- missing.tvl
shows "a file that is no program"          C.UTF-8  0 0 yes -- broken.tvl
shows "a folder"                           C.UTF-8  0 0 yes -- "my programs"
shows "non-ASCII name with spaces, C"      C        2 3 no  -- "my programs/prøve fil.tvl"
shows "non-ASCII name with spaces, C.UTF-8" C.UTF-8 2 3 no  -- "my programs/prøve fil.tvl"
shows "a dashed name after --"             C.UTF-8  2 3 no  -- -- -week.tvl
shows "a name that is not UTF-8"           C.UTF-8  2 3 no  -- $'pr\xf8ve.tvl'

echo "command line: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
