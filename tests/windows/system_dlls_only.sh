#!/usr/bin/env bash
# Whether a Windows program needs only Windows' own DLLs, so that it runs
# from a zip on any 64-bit Windows: every DLL its import table names is one
# that Windows itself carries. Prints the names; exits 1 when one is not.
#
#   system_dlls_only.sh PROGRAM.exe
set -uo pipefail

# Windows' own DLLs that a wxWidgets program built by mingw-w64 imports:
# the C runtime of every Windows (msvcrt), the Win32 API and the shell's and
# common controls' libraries, and the compositor's (dwmapi, every Windows
# since Vista), whose frame clock times the transmission.
system='^(advapi32|comctl32|comdlg32|dwmapi|gdi32|gdiplus|imm32|kernel32|msimg32|msvcrt|ole32|oleacc|oleaut32|rpcrt4|shell32|shlwapi|user32|uxtheme|version|winmm|winspool\.drv|ws2_32|wsock32|uuid)(\.dll)?$'

names=$(x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ { print $3 }') || exit 1
if [[ -z $names ]]; then
    echo "No imported DLL found in $1" >&2
    exit 1
fi
status=0
while read -r name; do
    if [[ ${name,,} =~ $system ]]; then
        echo "Windows' own: $name"
    else
        echo "NOT Windows' own: $name"
        status=1
    fi
done <<<"$names"
exit "$status"
