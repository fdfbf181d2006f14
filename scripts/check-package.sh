#!/usr/bin/env bash
# Checks the desktop integration and the Debian package of a built editor:
# validates the launcher, the AppStream data and the MIME type, builds the
# package with cpack, checks its contents and dependencies, installs it and
# starts the installed editor on a virtual display.
#
# Usage: scripts/check-package.sh BUILD_DIR   (e.g. build/normal)
#
# As root (as in CI) the package is installed into this machine with dpkg -i,
# which also proves its dependencies resolve and runs Debian's MIME, launcher
# and icon triggers; it is removed again at the end. Otherwise, or when a
# tavlin-programmer package is already installed (it is left alone), it is
# installed with dpkg --root into a scratch root instead.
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

passed=0
failed=0
scratch=$(mktemp -d)
installed_here=0

finish() {
    local status=$?
    if [[ $installed_here -eq 1 ]]; then
        if dpkg -r "$package" >"$scratch/remove.log" 2>&1; then
            pass "package removed again"
        else
            fail "package removed again" "$scratch/remove.log"
        fi
    fi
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

# window_opens BINARY: starts BINARY on a private virtual display (never
# the caller's, where other tests may show a window of the same title) and
# waits for the main window.
window_opens() {
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        "$1" &
        pid=$!
        timeout 30 xdotool search --sync --onlyvisible --name "^$2\$" >/dev/null
        found=$?
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        exit $found' _ "$1" "$title"
}

echo "=== Checking the desktop files"
check "desktop-file-validate $app_id.desktop" \
    desktop-file-validate "$packaging/$app_id.desktop"
check "appstreamcli validate --no-net --pedantic $app_id.metainfo.xml" \
    appstreamcli validate --no-net --pedantic "$packaging/$app_id.metainfo.xml"
check "xmllint $app_id.metainfo.xml" xmllint --noout "$packaging/$app_id.metainfo.xml"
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
check "version 2.02" test "$(dpkg-deb -f "$deb" Version)" = 2.02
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

echo "=== Installing the package"
already=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -c "install ok installed")
if [[ $(id -u) -eq 0 && $already -eq 0 ]]; then
    if dpkg -i "$deb" >"$scratch/install.log" 2>&1; then
        installed_here=1
        pass "dpkg -i $(basename "$deb") on this machine"
    else
        fail "dpkg -i $(basename "$deb") on this machine" "$scratch/install.log"
        # A half-installed package must not stay behind either.
        dpkg -r "$package" >/dev/null 2>&1
        exit 1
    fi
    root=
    check "dpkg -L lists the files" bash -c \
        "dpkg -L $package | grep -qxF /usr/bin/tavlin && dpkg -L $package | grep -qxF /usr/share/applications/$app_id.desktop"
    if [[ -d /usr/share/mime/application ]]; then
        check "MIME database has application/x-tavlin-timer" \
            test -f /usr/share/mime/application/x-tavlin-timer.xml
    fi
else
    # Not root, or an installed tavlin-programmer that must stay untouched.
    root=$scratch/root
    mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
    touch "$root/var/lib/dpkg/status"
    # The dependencies live on this machine, not in the scratch root; they
    # were checked above.
    check "dpkg --root installs $(basename "$deb") into a scratch root" \
        dpkg --root="$root" --force-depends --force-not-root \
        --log=/dev/null -i "$deb"
    check "dpkg -L lists the files" bash -c \
        "dpkg --root='$root' -L $package | grep -qxF /usr/bin/tavlin"
fi

echo "=== Starting the installed editor"
check "$root/usr/bin/tavlin opens \"$title\" under Xvfb" window_opens "$root/usr/bin/tavlin"
