#!/usr/bin/env bash
# The installer and the uninstaller under Wine, beside a running editor and
# over an earlier install: a second setup goes to the folder of the first; a
# running editor stops setup and the uninstaller, which ask the user to close
# it (silent, they fail and change nothing); after Cancel the install is
# whole, after closing the editor and Retry every file is gone. Each check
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
    "$wine" reg query "$uninstall_key" /v InstallLocation 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *InstallLocation *REG_SZ *//p'
}
listed() { "$wine" reg query "$uninstall_key" /v DisplayName >/dev/null 2>&1; }
# window_named TITLE: the X window with exactly this title, once shown.
window_named() { shown_window --name "^$1\$"; }
# gone TITLE: waits until no window has this title.
gone() {
    local tries
    for tries in $(seq 1 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    return 1
}
# the_question: waits for the box that asks to close the editor; prints its
# window title.
the_question() {
    local shown
    shown=$(texts --wait-for "$product is running. Close it, then choose Retry." "$product") || return 1
    awk '/^window / { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print; exit }' <<<"$shown"
}

# --- A second setup proposes the folder of the first --------------------
# (No space in the folder: Wine quotes such an argument, and NSIS takes /D=
# only unquoted.)
custom_unix="$WINEPREFIX/drive_c/Tools/TavlinTest"
"$wine" "$(windows_path "$installer")" /S '/D=C:\Tools\TavlinTest' >/dev/null 2>&1
status=$?
"$wineserver" -w
check "setup /D installs into the folder given" \
    "$([[ $status -eq 0 && -f $custom_unix/tavlin.exe ]] || echo "exit code $status; files: $(ls "$custom_unix" 2>&1)")"
rm "$custom_unix/LICENSE.txt"
"$wine" "$(windows_path "$installer")" /S >/dev/null 2>&1
status=$?
"$wineserver" -w
default_exe=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/*/tavlin.exe' | head -n 1)
check "a second setup installs into the first one's folder" \
    "$([[ $status -eq 0 && -f $custom_unix/LICENSE.txt && -z $default_exe && $(install_location) == 'C:\Tools\TavlinTest' ]] ||
        echo "exit code $status; LICENSE.txt again: $([[ -f $custom_unix/LICENSE.txt ]] && echo yes || echo no); in the default folder: '$default_exe'; InstallLocation: '$(install_location)'")"
exe="$custom_unix/tavlin.exe"
uninstaller="$custom_unix/uninstall.exe"

# --- Beside a running editor ----------------------------------------------
"$wine" "$(windows_path "$exe")" >"$WINEPREFIX.editor.log" 2>&1 &
editor_pid=$!
editor=$(window_named "$title") || { fail "the editor starts" "no window"; exit "$((failed))"; }
before=$(cd "$custom_unix" && ls -l --time-style=+%s.%N)

# (The prefix's server stays while the editor runs: no wineserver -w here.)
"$wine" "$(windows_path "$installer")" /S >/dev/null 2>&1
status=$?
check "silent setup over a running editor fails and changes nothing" \
    "$([[ $status -ne 0 && $(cd "$custom_unix" && ls -l --time-style=+%s.%N) == "$before" ]] || echo "exit code $status")"

# In its folder (_?=), the uninstaller runs itself, and its exit code is seen.
"$wine" "$(windows_path "$uninstaller")" /S "_?=$(windows_path "$custom_unix")" >/dev/null 2>&1
status=$?
check "a silent uninstall beside a running editor fails and removes nothing" \
    "$([[ $status -ne 0 && $(cd "$custom_unix" && ls -l --time-style=+%s.%N) == "$before" ]] && listed || echo "exit code $status; listed: $(listed && echo yes || echo no)")"

"$wine" "$(windows_path "$uninstaller")" >/dev/null 2>&1 &
box=$(the_question)
if [[ -n $box ]] && id=$(window_named "$box"); then
    press_in "$id" Escape
    gone "$box"
    check "after Cancel the install is whole" \
        "$([[ $(cd "$custom_unix" && ls -l --time-style=+%s.%N) == "$before" ]] && listed || echo "files: $(ls "$custom_unix"); listed: $(listed && echo yes || echo no)")"
else
    fail "the uninstaller asks to close the running editor" "$(texts "$product")"
fi

"$wine" "$(windows_path "$uninstaller")" >/dev/null 2>&1 &
box=$(the_question)
if [[ -n $box ]] && id=$(window_named "$box"); then
    pass "the uninstaller asks to close the running editor"
    press_in "$editor" ctrl+q
    wait_for_exit "$editor_pid" 20 || fail "Exit" "the editor still runs 20 s after Ctrl+Q"
    editor_pid=
    press_in "$id" Return
    # Then the uninstaller's own pages: Uninstall, and Close at the end.
    wizard=$(window_named "$product [0-9.]* Uninstall")
    press_in "$wizard" Return
    texts --wait-for "Completed" "$product" >/dev/null
    # Close may take no key until its page is ready: Return again while
    # the wizard is still shown, for 20 s at most; then the uninstaller ends.
    for tries in $(seq 1 20); do
        press_in "$wizard" Return
        sleep 1
        xdotool search --onlyvisible --name "^$product [0-9.]* Uninstall\$" >/dev/null 2>&1 || break
    done
    timeout 60 "$wineserver" -w || fail "the uninstaller ends after Close" "its Wine programs still run 60 s later"
    check "after closing the editor and Retry, every file is gone" \
        "$([[ ! -e $custom_unix ]] && ! listed || echo "left: $(ls -A "$custom_unix" 2>&1); listed: $(listed && echo yes || echo no)")"
else
    fail "the uninstaller asks to close the running editor, a second time" "$(texts "$product")"
fi

echo "$passed passed, $failed failed"
exit "$failed"
