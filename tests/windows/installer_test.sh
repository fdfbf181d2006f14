#!/usr/bin/env bash
# The installer and the uninstaller under Wine, beside a running editor and
# over an earlier install: a second setup goes to the folder of the first; a
# running editor stops setup and the uninstaller, which ask the user to close
# it (silent, they fail and change nothing), also one started while their
# wizard waited; after Cancel the install is whole, after closing the editor
# and Retry every file is gone. Each check
# prints PASS or FAIL; the exit code is the number of failures.
#
#   installer_test.sh INSTALLER WINDOW_TEXTS PREFIX_FOLDER
#
# Needs DISPLAY with a window manager on it (keys go to the focused window).
set -uo pipefail

source "$(dirname "$0")/wine_test.sh"
wine_test_arguments 3 "INSTALLER WINDOW_TEXTS PREFIX_FOLDER" "$@"
product="Tavlin Programmer Timer"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TavlinProgrammerTimer'

check() { # check NAME PROBLEM: passes when PROBLEM is empty
    if [[ -z $2 ]]; then pass "$1"; else fail "$1" "$2"; fi
}

trap stop_wine EXIT
fresh_prefix

texts() { window_texts "$window_texts" "$@"; }
install_location() {
    timeout 60 "$wine" reg query "$uninstall_key" /v InstallLocation 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *InstallLocation *REG_SZ *//p'
}
# listing: "yes" when Settings > Apps lists the editor, "no" when not, else
# why reg could not tell.
listing() {
    local status=0
    timeout 60 "$wine" reg query "$uninstall_key" /v DisplayName >/dev/null 2>&1 || status=$?
    case $status in
        0) echo yes ;;
        1) echo no ;;
        *) echo "unknown (reg query: exit code $status)" ;;
    esac
}
listed() { [[ $(listing) == yes ]]; }
not_listed() { [[ $(listing) == no ]]; }
# window_named TITLE: the X window with exactly this title, once shown.
window_named() { shown_window --name "^$1\$"; }
# The windows of setup and the uninstaller, their question box and their
# wizards, are found, read and clicked through Win32 by their title's start
# ("Tavlin Programmer Timer 2.02 Uninstall: Confirmation" is one of the
# uninstaller's titles), never through the X focus, which a window of
# Wine's may not take in time.
# step_of_wizard NAME WINDOW_TEXTS_ARGUMENTS...: true when window_texts saw
# what it waited for (30 s at most), else fails NAME with what it saw.
step_of_wizard() {
    local name=$1 shown status=0
    shift
    shown=$(texts "$@" "$product") || status=$?
    if [[ $status -ne 0 ]]; then
        fail "$name" "$shown"
    fi
    return "$status"
}
the_question="$product is running. Close it, then choose Retry."

# --- A second setup proposes the folder of the first --------------------
# (No space in the folder: Wine quotes such an argument, and NSIS takes /D=
# only unquoted.)
custom_unix="$WINEPREFIX/drive_c/Tools/TavlinTest"
timeout 120 "$wine" "$(windows_path "$installer")" /S '/D=C:\Tools\TavlinTest' >/dev/null 2>&1
status=$?
timeout 120 "$wineserver" -w || fail "setup ends" "its Wine programs still run 120 s later"
check "setup /D installs into the folder given" \
    "$([[ $status -eq 0 && -f $custom_unix/tavlin.exe ]] || echo "exit code $status; files: $(ls "$custom_unix" 2>&1)")"
rm "$custom_unix/LICENSE.txt"
timeout 120 "$wine" "$(windows_path "$installer")" /S >/dev/null 2>&1
status=$?
timeout 120 "$wineserver" -w || fail "a second setup ends" "its Wine programs still run 120 s later"
default_exe=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/*/tavlin.exe' | head -n 1)
check "a second setup installs into the first one's folder" \
    "$([[ $status -eq 0 && -f $custom_unix/LICENSE.txt && -z $default_exe && $(install_location) == 'C:\Tools\TavlinTest' ]] ||
        echo "exit code $status; LICENSE.txt again: $([[ -f $custom_unix/LICENSE.txt ]] && echo yes || echo no); in the default folder: '$default_exe'; InstallLocation: '$(install_location)'")"
exe="$custom_unix/tavlin.exe"
uninstaller="$custom_unix/uninstall.exe"

# files: the install's files with their sizes and times.
files() { (cd "$custom_unix" && ls -l --time-style=+%s.%N); }
before=$(files)
# unchanged_problem: empty while the install's files are as before and it is
# listed in Settings > Apps; else what differs.
unchanged_problem() {
    [[ $(files) == "$before" ]] && listed || echo "files: $(files | tr '\n' ' ')listed: $(listing)"
}
# end_here: the test cannot go on after that failure.
end_here() {
    echo "$passed passed, $failed failed"
    exit "$failed"
}
# started_meanwhile WIZARD BUTTON: with WIZARD (setup or the uninstaller)
# waiting on a page, the editor starts; BUTTON then asks to close it, and
# after Cancel the install is whole. The editor runs on.
started_meanwhile() {
    local wizard=$1 button=$2
    "$wine" "$(windows_path "$exe")" >"$WINEPREFIX.editor.log" 2>&1 &
    editor_pid=$!
    editor=$(window_named "$title") || { fail "the editor starts" "no window"; end_here; }
    step_of_wizard "$button on the wizard" --press "$button" &&
        step_of_wizard "$button asks to close the editor started meanwhile" --wait-for "$the_question" &&
        step_of_wizard "Cancel on the question" --press Cancel &&
        step_of_wizard "$wizard ends after Cancel" --gone || end_here
    check "after Cancel on $button the install is whole" "$(unchanged_problem)"
}

# --- The editor started while a wizard waits ------------------------------
# Setup's Install and the uninstaller's Uninstall then ask too, and after
# Cancel the install is whole.
"$wine" "$(windows_path "$installer")" >/dev/null 2>&1 &
step_of_wizard "setup's licence page" --press "I Agree" &&
    step_of_wizard "setup's folder page" --wait-for "Destination Folder" || end_here
started_meanwhile setup Install
press_in "$editor" ctrl+q
wait_for_exit "$editor_pid" 20 || { fail "Exit" "the editor still runs 20 s after Ctrl+Q"; end_here; }
editor_pid=

"$wine" "$(windows_path "$uninstaller")" >/dev/null 2>&1 &
step_of_wizard "the uninstaller's wizard shows" --wait-for "Click Uninstall to start" || end_here
started_meanwhile "the uninstaller" Uninstall

# --- Beside a running editor ----------------------------------------------

# (The prefix's server stays while the editor runs: no wineserver -w here.)
timeout 120 "$wine" "$(windows_path "$installer")" /S >/dev/null 2>&1
status=$?
check "silent setup over a running editor fails and changes nothing" \
    "$([[ $status -ne 0 && $(files) == "$before" ]] || echo "exit code $status")"

# In its folder (_?=), the uninstaller runs itself, and its exit code is seen.
timeout 120 "$wine" "$(windows_path "$uninstaller")" /S "_?=$(windows_path "$custom_unix")" >/dev/null 2>&1
status=$?
check "a silent uninstall beside a running editor fails and removes nothing" \
    "$([[ $status -ne 0 && $(files) == "$before" ]] && listed || echo "exit code $status; listed: $(listing)")"

# (Without _?=, the uninstaller runs a copy of itself from the temporary
# folder and ends at once: its windows, not its process, tell when it is done.)
"$wine" "$(windows_path "$uninstaller")" >/dev/null 2>&1 &
if step_of_wizard "the uninstaller asks to close the running editor" --wait-for "$the_question" &&
    step_of_wizard "Cancel on the question" --press Cancel &&
    step_of_wizard "the uninstaller ends after Cancel" --gone; then
    check "after Cancel the install is whole" "$(unchanged_problem)"
fi

"$wine" "$(windows_path "$uninstaller")" >/dev/null 2>&1 &
if step_of_wizard "the uninstaller asks to close the running editor, a second time" --wait-for "$the_question"; then
    pass "the uninstaller asks to close the running editor"
    press_in "$editor" ctrl+q
    if wait_for_exit "$editor_pid" 20; then
        editor_pid=
        # Retry, then the uninstaller's own pages: Uninstall, and Close at
        # the end, each once its button is enabled.
        step_of_wizard "Retry once the editor is closed" --press Retry &&
            step_of_wizard "the wizard's Uninstall after Retry" --press Uninstall &&
            step_of_wizard "the uninstall completes" --wait-for Completed &&
            step_of_wizard "the wizard's Close at the end" --press Close &&
            step_of_wizard "the uninstaller ends after Close" --gone &&
            { timeout 60 "$wineserver" -w || fail "the uninstaller's Wine programs end" "they still run 60 s after its windows went"; }
        check "after closing the editor and Retry, every file is gone" \
            "$([[ ! -e $custom_unix ]] && not_listed || echo "left: $(ls -A "$custom_unix" 2>&1 | tr '\n' ' ')listed: $(listing)")"
    else
        fail "Exit" "the editor still runs 20 s after Ctrl+Q"
    fi
fi

echo "$passed passed, $failed failed"
exit "$failed"
