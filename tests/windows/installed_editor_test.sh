#!/usr/bin/env bash
# The Windows editor as a user meets it, under Wine: installed silently by
# its installer into a Wine prefix of the test's own, started with a program
# whose file name is not ASCII, saved, closed, and opened again through the
# .tvl association; the registry is read back with `reg query`. Each check
# prints PASS or FAIL; the exit code is the number of failures.
#
#   installed_editor_test.sh INSTALLER WINDOW_TEXTS LINUX_TAVLIN FIXTURES PREFIX_FOLDER
#
# The program opened is FIXTURES/lf_line_ends.tvl, a file that Save does not
# give back as it was (its line ends, and a days mask with the bit that
# the editor never sets): File > Save in the Windows editor must write what
# File > Save in the Linux editor (LINUX_TAVLIN) writes for it, byte for
# byte. Needs DISPLAY (a window manager on it: keys go to the focused
# window).
set -uo pipefail

source "$(dirname "$0")/wine_test.sh"
wine_test_arguments 5 "INSTALLER WINDOW_TEXTS LINUX_TAVLIN FIXTURES PREFIX_FOLDER" "$@"
linux_tavlin=$(realpath "$3")
input=$(realpath "$4")/lf_line_ends.tvl

# The Linux editor as the GUI tests start it.
export GSETTINGS_BACKEND=${GSETTINGS_BACKEND:-memory} NO_AT_BRIDGE=${NO_AT_BRIDGE:-1}
settings_key='HKCU\Software\Tavlin Controls\Programmable Timer'

scratch=$(mktemp -d)
trap 'stop_wine; rm -rf "$scratch"' EXIT
fresh_prefix

# texts [--wait-for TEXT]: what the editor's windows show.
texts() { window_texts "$window_texts" "$@" "$title"; }
# editor_window [XDOTOOL_SEARCH_OPTIONS...]: the X window of the editor's
# main window, once it is shown.
editor_window() { shown_window "$@" --name "^\\*?$title\$"; }
# press KEYS: the keys typed into the editor's main window.
press() {
    local id
    id=$(editor_window) || return 1
    press_in "$id" "$@"
}
# toggle_maximized: a double click on the title bar of the editor's frame,
# which maximizes it or makes it its size again.
toggle_maximized() {
    local id frame parent root
    id=$(editor_window) || return 1
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    frame=$id
    while parent=$(xwininfo -children -id "$frame" | awk '/Parent window id:/ {print $4}') &&
        [[ -n $parent && $parent != "$root" ]]; do
        frame=$parent
    done
    eval "$(xdotool getwindowgeometry --shell "$frame")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 6)) click --repeat 2 --delay 100 1
}
# wait_for_maximized yes|no: waits until the window manager has the editor
# maximized (or not); prints what it saw last.
wait_for_maximized() {
    local tries state seen=no
    for tries in $(seq 1 75); do
        state=$(xprop -id "$(editor_window)" _NET_WM_STATE 2>/dev/null)
        seen=no
        [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] && seen=yes
        [[ $seen == "$1" ]] && break
        sleep 0.2
    done
    echo "$seen"
}

# wait_for_change FILE: whether FILE came to differ from the opened program
# within 20 s. Save renames a whole file into place, so a changed file is
# a complete one.
wait_for_change() {
    local tries
    for tries in $(seq 1 100); do
        cmp -s "$1" "$input" || return 0
        sleep 0.2
    done
    return 1
}

# --- What the Linux editor saves for the program ------------------------
linux_copy="$scratch/linux/program.tvl"
mkdir -p "$scratch/linux/config"
cp "$input" "$linux_copy"
HOME=$scratch/linux XDG_CONFIG_HOME=$scratch/linux/config "$linux_tavlin" "$linux_copy" \
    >"$scratch/linux.log" 2>&1 &
linux_pid=$!
linux_window=$(editor_window --pid "$linux_pid")
if [[ -n $linux_window ]] && press_in "$linux_window" ctrl+s && wait_for_change "$linux_copy"; then
    press_in "$linux_window" ctrl+q
    wait_for_exit "$linux_pid" 20 || kill "$linux_pid"
else
    kill "$linux_pid"
    echo "FAIL: the Linux editor did not save the program: $(cat "$scratch/linux.log")"
    exit 1
fi

# --- The silent install -----------------------------------------------------
if "$wine" "$(windows_path "$installer")" /S >"$WINEPREFIX.install.log" 2>&1 && "$wineserver" -w; then
    pass "the installer ends with exit code 0 when silent"
else
    fail "silent install" "exit code $?; $(cat "$WINEPREFIX.install.log")"
fi
exe=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/Tavlin Programmer Timer/tavlin.exe' | head -n 1)
shortcut=$(find "$WINEPREFIX/drive_c/users" -path '*/Start Menu/Programs/Tavlin Programmer Timer.lnk' | head -n 1)
if [[ -n $exe && -n $shortcut ]]; then
    pass "tavlin.exe under the user's own programs folder, and a Start-menu shortcut"
else
    fail "installed files" "tavlin.exe: '${exe}', shortcut: '${shortcut}'"
    echo "$passed passed, $failed failed"
    exit "$failed"
fi
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TavlinProgrammerTimer'
if "$wine" reg query "$uninstall_key" /v DisplayName 2>/dev/null | tr -d '\r' |
        grep -q "DisplayName *REG_SZ *Tavlin Programmer Timer$"; then
    pass "registered for Apps & features under HKEY_CURRENT_USER"
else
    fail "uninstall entry" "$("$wine" reg query "$uninstall_key" 2>&1 | tr -d '\r')"
fi

# --- A program whose name is not ASCII, from the command line ------------
documents="$WINEPREFIX/drive_c/users/Public/Documents/Programmer für Ø"
mkdir -p "$documents"
program="$documents/Wochenprogramm Ærø.tvl"
cp "$input" "$program"
program_windows=$(windows_path "$program")
"$wine" "$(windows_path "$exe")" "$program_windows" >"$WINEPREFIX.editor.log" 2>&1 &
editor_pid=$!
# The middle trigger: 18:30:00 on Monday to Friday, on for an hour.
shown=$(texts --wait-for "18:30:00")
if [[ $? -eq 0 ]] && grep -q "^control .* 01:00:00" <<<"$shown"; then
    pass "the editor started with a non-ASCII file name shows its triggers"
else
    fail "non-ASCII command line" "the editor shows:"$'\n'"$shown"
fi

# The title bar and the task switcher show the program's own icon: the
# window's small and big icons (16 and 32 pixels at 96 DPI), which Wine
# hands to the desktop as the X window's _NET_WM_ICON.
icons=$(xprop -id "$(editor_window)" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | paste -sd' ')
[[ $icons == *"Icon (16 x 16)"* && $icons == *"Icon (32 x 32)"* ]] &&
    pass "the window carries the program's icon, small and big" ||
    fail "window icon" "the desktop has the window's icons as: ${icons:-none}"

# --- Save writes what the Linux build writes --------------------------------
press ctrl+s
if wait_for_change "$program" && cmp -s "$program" "$linux_copy"; then
    pass "File > Save writes the program byte for byte as the Linux editor does"
else
    fail "Save" "the Windows editor's file and the Linux editor's differ:"$'\n'"$(diff <(od -c "$program") <(od -c "$linux_copy"))"
fi
leftovers=$(find "$documents" -mindepth 1 ! -name "$(basename "$program")")
[[ -z $leftovers ]] && pass "Save leaves no temporary file beside the program" ||
    fail "Save's temporary files" "$leftovers"

# --- Exit keeps the window's geometry in the registry -------------------
id=$(editor_window)
xdotool windowsize --sync "$id" 720 590 2>/dev/null
xdotool windowmove --sync "$id" 140 90 2>/dev/null
sleep 1
geometry=$(texts | awk '/^window / { print $4 - $2, $5 - $3, $2, $3; exit }')
press ctrl+q
if wait_for_exit "$editor_pid" 20; then
    pass "File > Exit closes the editor"
else
    fail "Exit" "the editor still runs 20 s after Ctrl+Q"
fi
editor_pid=
stored=$("$wine" reg query "$settings_key" 2>&1 | tr -d '\r')
# registry_number NAME: a REG_DWORD of the settings key, in decimal.
registry_number() {
    local hex
    hex=$(awk -v name="$1" '$1 == name && $2 == "REG_DWORD" { print $3 }' <<<"$stored")
    [[ -n $hex ]] && printf '%d' "$hex"
}
stored_geometry="$(registry_number Width) $(registry_number Height) $(registry_number PosX) $(registry_number PosY)"
if [[ -n $geometry && "$stored_geometry" == "$geometry" ]]; then
    pass "Exit stores the window's size and place under $settings_key"
else
    fail "geometry in the registry" "the window was $geometry (width height x y); the key holds:"$'\n'"$stored"
fi

# --- The .tvl association -----------------------------------------------
# Windows reads HKEY_CLASSES_ROOT as the user's classes over the machine's;
# Wine 8 reads the machine's only (after the install, `reg query HKCR\.tvl`
# finds nothing, and `start` knows no program for the file). The test makes
# Windows' merge for Wine, copying the user's classes to the machine's, so
# that `start` follows what the installer registered, as Explorer does.
"$wine" reg export 'HKCU\Software\Classes' "$scratch/user-classes.reg" /y >/dev/null 2>&1
iconv -f UTF-16LE -t UTF-8 "$scratch/user-classes.reg" |
    sed 's/^\[HKEY_CURRENT_USER\\Software\\Classes/[HKEY_LOCAL_MACHINE\\Software\\Classes/' |
    iconv -f UTF-8 -t UTF-16LE >"$scratch/machine-classes.reg"
"$wine" reg import "$scratch/machine-classes.reg" >/dev/null 2>&1
"$wine" start /wait "$program_windows" >"$WINEPREFIX.start.log" 2>&1 &
start_pid=$!
shown=$(texts --wait-for "18:30:00")
if [[ $? -eq 0 ]]; then
    pass "opening the .tvl file through its association shows it in the editor"
    reopened=$(awk '/^window / { print $4 - $2, $5 - $3; exit }' <<<"$shown")
    [[ "$reopened" == "${geometry% * *}" ]] && pass "the editor opens at the size it was closed at" ||
        fail "restored size" "closed at ${geometry% * *}, opened at $reopened"
    editor_pid=$start_pid
    # Maximized as a user does it, with a double click on the title bar.
    toggle_maximized
    maximized_state=$(wait_for_maximized yes)
    press ctrl+q
    wait_for_exit "$start_pid" 20 || fail "Exit after start" "the editor still runs 20 s after Ctrl+Q"
    editor_pid=
    stored=$("$wine" reg query "$settings_key" 2>&1 | tr -d '\r')
    restored_geometry="$(registry_number Width) $(registry_number Height) $(registry_number PosX) $(registry_number PosY)"
    if [[ $maximized_state != yes ]]; then
        fail "maximized close" "the window never became maximized: $(xprop -id "$(editor_window)" _NET_WM_STATE 2>&1)"
    elif [[ $(registry_number Maximized) == 1 && $restored_geometry == "$stored_geometry" ]]; then
        pass "closed maximized, the registry keeps the restored size and place and Maximized 1"
    else
        fail "maximized close" "the key holds:"$'\n'"$stored"
    fi
    "$wine" "$(windows_path "$exe")" >"$WINEPREFIX.editor.log" 2>&1 &
    editor_pid=$!
    if [[ $(wait_for_maximized yes) == yes ]]; then
        pass "an editor closed maximized starts maximized"
    else
        fail "maximized start" "the window manager has $(xprop -id "$(editor_window)" _NET_WM_STATE 2>&1)"
    fi
    toggle_maximized
    wait_for_maximized no >/dev/null
    sleep 1
    unmaximized=$(texts | awk '/^window / { print $4 - $2, $5 - $3, $2, $3; exit }')
    [[ $unmaximized == "$geometry" ]] && pass "un-maximized, it has the size and place it was closed at" ||
        fail "un-maximize" "closed at $geometry (width height x y), un-maximized to $unmaximized"
    press ctrl+q
    wait_for_exit "$editor_pid" 20 || fail "Exit after maximized" "the editor still runs 20 s after Ctrl+Q"
    editor_pid=
else
    fail "association" "no editor window showed the program:"$'\n'"$shown"$'\n'"$(cat "$WINEPREFIX.start.log")"
fi

# --- At 96, 144 and 192 DPI ----------------------------------------------
# Windows' display scale is the user's LogPixels. A first start (no stored
# geometry) at 192 DPI opens twice the 96-DPI size in pixels, and every
# delete button shows its whole red cross, drawn for that size: as many red
# pixels on the screen as the icon has at 16, 24 or 32 pixels (96, 204, 380,
# editor/icons.cpp). The + of the first trigger, which has no interval,
# shows its red mark whole as well (50, 122 and 200 red pixels). The borders
# between controls scale too: the first trigger and the Program button sit
# 5 DIPs in from the column's left edge. The settings are kept aside
# meanwhile.
"$wine" reg export 'HKCU\Software\Tavlin Controls' "$scratch/settings.reg" /y >/dev/null 2>&1
for scale in "96 315 450 20 96 5 50" "144 473 675 30 204 8 122" "192 630 900 40 380 10 200"; do
    read -r dpi want_width want_height want_button want_red want_border want_mark <<<"$scale"
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    "$wine" reg delete 'HKCU\Software\Tavlin Controls' /f >/dev/null 2>&1
    "$wineserver" -w
    "$wine" "$(windows_path "$exe")" "$program_windows" >"$WINEPREFIX.editor.log" 2>&1 &
    editor_pid=$!
    texts --wait-for "18:30:00" >/dev/null
    sleep 1
    shown=$("$wine" "$window_texts" --count CD1313 "$title" 2>&1 | tr -d '\r')
    size=$(awk '/^window / { print $4 - $2 "x" ($5 - $3); exit }' <<<"$shown")
    # The delete buttons: the ones with red on them, of those the trigger
    # column shows whole (it scrolls the others).
    buttons=$(awk '/^control / && $NF == "panel" && !bottom { bottom = $6 }
        /^pixels / && $6 > 0 && $5 <= bottom { print ($4 - $2) "x" ($5 - $3), $6 }' <<<"$shown" | sort -u | paste -sd,)
    # The column is the first panel, the first trigger the second.
    borders=$(awk '/^control wxWindowNR .* panel$/ && ++panels <= 2 { left[panels] = $3 }
        /^control Button .* Program$/ { program = $3 }
        END { print left[2] - left[1], program - left[1] }' <<<"$shown")
    want_buttons="${want_button}x${want_button} $want_mark,${want_button}x${want_button} $want_red"
    if [[ $size == "${want_width}x${want_height}" && $buttons == "$want_buttons" &&
          $borders == "$want_border $want_border" ]]; then
        pass "at $dpi DPI the first window is $size, every delete icon shows whole and the borders are $want_border px"
    else
        fail "$dpi DPI" "the window is $size (expected ${want_width}x${want_height}); buttons with red (size, red pixels): $buttons (expected $want_buttons); the first trigger's and Program's inset: $borders (expected $want_border $want_border)"
    fi
    press ctrl+q
    wait_for_exit "$editor_pid" 20 || kill "$editor_pid"
    editor_pid=
done
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
"$wine" reg import "$scratch/settings.reg" >/dev/null 2>&1

# --- The silent uninstall -----------------------------------------------
uninstaller="$(dirname "$exe")/uninstall.exe"
"$wine" "$(windows_path "$uninstaller")" /S >/dev/null 2>&1
# The uninstaller copies itself away and returns at once; its copy ends
# with the prefix's server.
"$wineserver" -w
if [[ ! -e $exe && -z $("$wine" reg query 'HKCU\Software\Classes\.tvl' 2>/dev/null | tr -d '\r' | grep REG_SZ) ]]; then
    pass "the silent uninstall removes the program and the association, keeps the settings"
else
    fail "uninstall" "tavlin.exe left: $([[ -e $exe ]] && echo yes || echo no); .tvl: $("$wine" reg query 'HKCU\Software\Classes\.tvl' 2>&1 | tr -d '\r')"
fi
"$wine" reg query "$settings_key" /v Width >/dev/null 2>&1 ||
    fail "settings after uninstall" "the uninstaller removed $settings_key"
[[ -e $program ]] || fail "programs after uninstall" "the user's program is gone"

echo "$passed passed, $failed failed"
exit "$failed"
