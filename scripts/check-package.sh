#!/usr/bin/env bash
# Checks the desktop integration and the Debian package of a built editor:
# validates the launcher, the AppStream data and the MIME type, builds the
# package with cpack, checks its contents, version, licence and
# dependencies, installs it and opens a program file the way a file manager
# does: gio open, through the installed launcher and file type, into the
# installed editor on a virtual display of its own.
#
# Usage: scripts/check-package.sh BUILD_DIR   (e.g. build/normal, built with
# its tests: the window is read by BUILD_DIR/tests/window_census)
#
# Nothing is installed on this machine, not even as root: the package goes
# into a scratch root with dpkg --root and its own dpkg database, and the
# caches that Debian's triggers would refresh (MIME types, launchers) are
# built there by hand.
set -uo pipefail

if [[ $# -ne 1 || ! -d "$1" ]]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
packaging=$source_dir/packaging
app_id=example.tavlin.Programmer
package=tavlin-programmer
title="Tavlin - Programmer Timer v2"
export GSETTINGS_BACKEND=${GSETTINGS_BACKEND:-memory} NO_AT_BRIDGE=${NO_AT_BRIDGE:-1}

census=$build/tests/window_census
passed=0
failed=0
scratch=$(mktemp -d)

finish() {
    local status=$?
    rm -rf "$scratch"
    echo "package checks: $passed passed, $failed failed"
    # An interruption keeps its own status; otherwise any failed check fails.
    if [[ $status -ne 0 ]]; then
        exit "$status"
    fi
    [[ $failed -eq 0 ]] || exit 1
}
trap 'exit 130' INT TERM
trap finish EXIT

pass() {
    echo "PASS: $1"
    passed=$((passed + 1))
}

# fail NAME [LOG]: the log, when given, shows why.
fail() {
    echo "FAIL: $1"
    [[ -n "${2:-}" && -s "$2" ]] && sed 's/^/    /' "$2"
    failed=$((failed + 1))
}

# check NAME COMMAND...: passes when COMMAND succeeds; shows its output
# only on failure.
check() {
    local name=$1; shift
    if "$@" >"$scratch/out.log" 2>&1; then
        pass "$name"
    else
        fail "$name" "$scratch/out.log"
    fi
}

# depends_met DEPENDS: every entry of a Depends field (with alternatives
# and versions) is satisfied by the packages installed on this machine.
depends_met() {
    local entry alternative name op version have ok=0
    IFS=',' read -ra entries <<<"$1"
    for entry in "${entries[@]}"; do
        local met=0
        IFS='|' read -ra alternatives <<<"$entry"
        for alternative in "${alternatives[@]}"; do
            read -r name op version <<<"$(sed -E 's/[()]//g' <<<"$alternative")"
            version=${version:-}
            have=$(dpkg-query -W -f='${Status} ${Version}' "$name" 2>/dev/null | sed -n 's/^install ok installed //p')
            if [[ -n "$have" ]] && { [[ -z "$op" ]] || dpkg --compare-versions "$have" "$op" "$version"; }; then
                met=1
                break
            fi
        done
        if [[ $met -eq 0 ]]; then
            echo "not met: $entry"
            ok=1
        fi
    done
    return $ok
}

# mime_compiles: shared-mime-info accepts the definition and its result
# knows the *.tvl name and the <TavlinTimer start.
mime_compiles() {
    mkdir -p "$scratch/mime/packages" &&
        cp "$packaging/tavlin-timer.xml" "$scratch/mime/packages/" &&
        update-mime-database -V "$scratch/mime" &&
        grep -q ':application/x-tavlin-timer:\*\.tvl' "$scratch/mime/globs2" &&
        grep -aq '<TavlinTimer' "$scratch/mime/magic"
}

# launcher_matches TREE: the icon the launcher names is installed in each
# size, and the type it opens is the one the MIME file defines.
launcher_matches() {
    local tree=$1/usr/share icon mime size
    icon=$(sed -n 's/^Icon=//p' "$tree/applications/$app_id.desktop")
    mime=$(sed -n 's/^MimeType=//p' "$tree/applications/$app_id.desktop")
    for size in scalable/apps/$icon.svg 48x48/apps/$icon.png 256x256/apps/$icon.png; do
        [[ -f "$tree/icons/hicolor/$size" ]] || { echo "no icon $size"; return 1; }
    done
    grep -qF "<mime-type type=\"${mime%;}\">" "$tree/mime/packages/tavlin-timer.xml" ||
        { echo "MimeType=$mime is not defined"; return 1; }
}

# opens_through_gio ROOT FILE TRIGGERS INTERVALS: on a private virtual
# display (never the caller's, where other tests may show a window of the
# same title), "gio open FILE" with only ROOT's data folders and programs
# starts ROOT's editor, whose window shows the file's program: the given
# number of trigger panels and interval rows, and no "*" in the title.
opens_through_gio() {
    local root=$1 file=$2 want="triggers $3 intervals $4" home=$scratch/home
    mkdir -p "$home/.config" "$home/.local/share" "$scratch/xdg"
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CONFIG_DIRS="$scratch/xdg" XDG_DATA_DIRS="$root/usr/share" \
        PATH="$root/usr/bin:$PATH" \
        xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        gio open "$1" || exit 1
        got=$("$2" --timeout 30 "$3") || exit 1
        echo "window: $got"
        pid=$(xdotool search --name "^$3\$" getwindowpid)
        exe=$(readlink "/proc/$pid/exe")
        echo "editor: $exe"
        "$2" --timeout 5 --close "$3" >/dev/null
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill "$pid" 2>/dev/null
        [[ "$got" == "$4" && "$exe" == "$5" ]]' _ "$file" "$census" "$title" "$want" \
        "$root/usr/bin/tavlin"
}

echo "=== Checking the desktop files"
check "desktop-file-validate $app_id.desktop" \
    desktop-file-validate "$packaging/$app_id.desktop"
# The metainfo file is made from its .in when configuring.
metainfo=$build/packaging/$app_id.metainfo.xml
check "appstreamcli validate --no-net --pedantic $app_id.metainfo.xml" \
    appstreamcli validate --no-net --pedantic "$metainfo"
check "xmllint $app_id.metainfo.xml" xmllint --noout "$metainfo"
check "launcher passes the file: Exec=tavlin %f" \
    grep -qx 'Exec=tavlin %f' "$packaging/$app_id.desktop"
check "xmllint tavlin-timer.xml" xmllint --noout "$packaging/tavlin-timer.xml"
check "update-mime-database knows *.tvl and <TavlinTimer" mime_compiles
check "xmllint $app_id.svg" xmllint --noout "$packaging/icons/$app_id.svg"

echo "=== Building the package"
rm -f "$build/${package}"_*.deb
if (cd "$build" && cpack -G DEB) >"$scratch/cpack.log" 2>&1; then
    pass "cpack -G DEB"
else
    fail "cpack -G DEB" "$scratch/cpack.log"
    exit 1
fi
deb=$(ls "$build/${package}"_*.deb 2>/dev/null | head -n 1)
if [[ -z "$deb" ]]; then
    fail "package file in $build"
    exit 1
fi
echo "    $(basename "$deb")"

echo "=== Checking the package"
version=$(dpkg-deb -f "$deb" Version)
check "version 2.02" test "$version" = 2.02
check "AppStream release is the package's version" \
    test "$(xmllint --xpath 'string(//release/@version)' "$metainfo")" = "$version"
check "AppStream project licence MIT, metadata licence CC0-1.0" test \
    "$(xmllint --xpath 'concat(//project_license, " ", //metadata_license)' "$metainfo")" = \
    "MIT CC0-1.0"
check "section utils" test "$(dpkg-deb -f "$deb" Section)" = utils
check "maintainer and homepage" test \
    "$(dpkg-deb -f "$deb" Maintainer) $(dpkg-deb -f "$deb" Homepage)" = \
    "Tavlin Controls <packages@tavlin.example> https://tavlin.example/"
depends=$(dpkg-deb -f "$deb" Depends)
echo "    Depends: $depends"
check "dependencies include wxWidgets (from dpkg-shlibdeps)" \
    grep -Eq '(^|, )libwxgtk3\.2-[0-9]+ ' <<<"$depends"
check "dependencies installed on this machine" depends_met "$depends"

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$scratch/contents"
expected=(
    /usr/bin/tavlin
    /usr/share/applications/$app_id.desktop
    /usr/share/icons/hicolor/scalable/apps/$app_id.svg
    /usr/share/icons/hicolor/48x48/apps/$app_id.png
    /usr/share/icons/hicolor/256x256/apps/$app_id.png
    /usr/share/mime/packages/tavlin-timer.xml
    /usr/share/metainfo/$app_id.metainfo.xml
    /usr/share/doc/$package/copyright
)
for file in "${expected[@]}"; do
    check "package holds $file" grep -qxF "$file" "$scratch/contents"
done
check "installed binary is stripped" bash -c \
    "dpkg-deb --fsys-tarfile '$deb' | tar -xO ./usr/bin/tavlin >'$scratch/tavlin' &&
     ! readelf -S '$scratch/tavlin' | grep -q '\\.debug_info'"
mkdir -p "$scratch/tree"
dpkg-deb -x "$deb" "$scratch/tree"
check "appstreamcli validate-tree: the metainfo finds its launcher" \
    appstreamcli validate-tree --no-net "$scratch/tree"
check "launcher's Icon= and MimeType= are in the package" launcher_matches "$scratch/tree"

# copyright_is_mit TREE: the package's copyright file is machine-readable
# and carries the MIT (Expat) licence of LICENSE.
copyright_is_mit() {
    local copyright=$1/usr/share/doc/$package/copyright
    head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
        grep -qx 'License: Expat' "$copyright" &&
        grep -q 'Permission is hereby granted, free of charge' "$source_dir/LICENSE" &&
        grep -q '^ Permission is hereby granted, free of charge' "$copyright"
}
check "copyright file: MIT licence, machine-readable" copyright_is_mit "$scratch/tree"

echo "=== Installing the package into a scratch root"
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
# The dependencies live on this machine, not in the scratch root; they were
# checked above.
check "dpkg --root installs $(basename "$deb") into a scratch root" \
    dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$deb"
check "dpkg -L lists the files" bash -c \
    "dpkg --root='$root' -L $package | grep -qxF /usr/bin/tavlin"
# What Debian's shared-mime-info and desktop-file-utils triggers do on a
# real installation.
check "update-mime-database on the scratch root" update-mime-database "$root/usr/share/mime"
check "MIME database has application/x-tavlin-timer" \
    test -f "$root/usr/share/mime/application/x-tavlin-timer.xml"
check "update-desktop-database on the scratch root" \
    update-desktop-database "$root/usr/share/applications"
check "launcher cache opens application/x-tavlin-timer with $app_id.desktop" \
    grep -qx "application/x-tavlin-timer=$app_id.desktop;" \
    "$root/usr/share/applications/mimeinfo.cache"

echo "=== Starting the installed editor"
check "installed tavlin --version answers without a display" bash -c \
    "test \"\$(env -u DISPLAY -u WAYLAND_DISPLAY '$root/usr/bin/tavlin' --version)\" = 'Tavlin Programmer Timer $version'"
# Two triggers with three intervals in all, in a name with a space and a
# letter beyond ASCII, as file managers pass them.
week="$scratch/Wochenplan Küche.tvl"
printf '%s\r\n' '<TavlinTimer version="100" device="20637">' \
    $'\t<Trigger output="0" type="rtc" days="62" ms="66600000">' \
    $'\t\t<Interval state="1" ms="3600000"/>' $'\t\t<Interval state="0" ms="30000"/>' \
    $'\t</Trigger>' $'\t<Trigger output="0" type="rtc" days="2" ms="3600000">' \
    $'\t\t<Interval state="1" ms="90000"/>' $'\t</Trigger>' '</TavlinTimer>' >"$week"
if [[ -x "$census" ]]; then
    check "gio open $(basename "$week") starts the installed editor showing its 2 triggers and 3 intervals" \
        opens_through_gio "$root" "$week" 2 3
else
    fail "gio open: $census is missing (build with TAVLIN_TESTS=ON)"
fi
