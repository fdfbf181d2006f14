#!/usr/bin/env bash
# Installs what the Windows build needs from Debian (the mingw-w64 cross
# compiler, zlib for it, Wine, NSIS, a virtual display), then builds libpng
# and wxWidgets for x86_64-w64-mingw32 from Debian's own source packages into
# a cache outside the clone, reused when present, and GoogleTest for the
# tests. Prints the cache folders, as CMake's CMAKE_PREFIX_PATH list, on its
# last line.
#
# The cache entry is named by the source versions, the compiler's and the
# runtime's versions and the build flags, so a changed recipe or a security
# update builds a new entry. It is built in a temporary folder and renamed
# into place only when complete: an interrupted build never looks complete.
set -euo pipefail
cd "$(dirname "$0")/.."

host=x86_64-w64-mingw32
cc=$host-gcc-posix
cxx=$host-g++-posix

# --- Debian packages, only those missing --------------------------------
packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
    # GoogleTest's sources, cross-built with the tests.
    googletest
    # apt-get source unpacks with dpkg-source.
    dpkg-dev make cmake
    # Wine runs the programs; a virtual display of their own for it.
    wine wine64 xvfb xauth x11-utils xdotool
    nsis zip
    # The program's icon is made from the PNGs at build time.
    icoutils)
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [[ ${#missing[@]} -gt 0 ]]; then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    # One apt-get at a time on the machine.
    while pgrep -x apt-get >/dev/null || pgrep -x dpkg >/dev/null; do
        echo "Waiting for another apt-get to finish..." >&2
        sleep 10
    done
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q >&2
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

# --- The recipe ------------------------------------------------------------
png_configure=(--host=$host --disable-shared --enable-static)
wx_configure=(--host=$host --with-msw --disable-shared --enable-unicode
    --with-libpng=sys --with-zlib=sys --without-libjpeg --without-libtiff
    --without-expat --without-liblzma --with-regex=builtin --without-opengl
    --disable-webview --disable-mediactrl --disable-stc --disable-richtext
    --disable-propgrid --disable-ribbon --disable-aui --disable-html --disable-xrc)

root="${XDG_CACHE_HOME:-$HOME/.cache}/tavlin-windows"
mkdir -p "$root"

# Debian's source packages, through a sources list of our own: deb-src lines
# for the Debian suites the system already uses. The system's apt
# configuration stays untouched.
apt_dir="$root/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$apt_dir/cache/archives/partial"
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
apt-cache policy | awk -v codename="$codename" '
    /^ *[0-9]+ [a-z]+:\/\// { uri = $2; split($3, where, "/"); suite = where[1]; component = where[2]; next }
    /release .*o=Debian,/ && uri != "" && component == "main" && index(suite, codename) == 1 {
        print "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] " uri " " suite " main"
    }
    { uri = "" }' | sort -u >"$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -q)

compiler=$($cxx -dumpfullversion)
runtime=$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)
zlib=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)
flags_hash=$(printf '%s\n' "${png_configure[*]}" "${wx_configure[*]}" "$compiler" "$runtime" "$zlib" |
    sha256sum | cut -c1-12)

if [[ ! -s "$apt_dir/sources.list" ]]; then
    echo "No Debian suite found in the system's apt sources to fetch source packages from." >&2
    exit 1
fi
if ! apt-get "${apt_options[@]}" update >"$root/apt-update.log" 2>&1; then
    echo "Looking up the source packages failed; using the lists fetched before." >&2
fi

# fetch PACKAGE: downloads the newest version of the source package that the
# archive serves (a listed version may not be served yet) into the download
# folder, where a later run finds it, and prints the version.
downloads="$apt_dir/sources"
mkdir -p "$downloads"
fetch() {
    local version
    for version in $(apt-cache "${apt_options[@]}" showsrc --only-source "$1" 2>/dev/null |
        awk '/^Version:/ { print $2 }' | sort -rV); do
        if (cd "$downloads" && apt-get "${apt_options[@]}" source --download-only --only-source \
                "$1=$version" >>"$root/apt-source.log" 2>&1); then
            echo "$version"
            return 0
        fi
    done
    echo "The source package $1 cannot be fetched:" >&2
    tail -n 20 "$root/apt-source.log" >&2
    return 1
}
: >"$root/apt-source.log"
png_version=$(fetch libpng1.6)
wx_version=$(fetch wxwidgets3.2)

log_dir="$root/logs"
mkdir -p "$log_dir"
jobs=2

# run COMMAND...: runs a build step into the entry's log; on failure shows
# the log's end and stops. (Every step of a build goes through run or ends in
# "|| exit 1": a build runs in a subshell whose failure is tested, where
# bash ignores set -e.)
run() { "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "Failed: $*" >&2; exit 1; }; }

# entry KEY BUILD: prints the folder of the cache entry KEY, first building
# it with the function BUILD unless it is complete. BUILD runs in a temporary
# folder ($work) and configures for the final folder ($prefix), installing
# with DESTDIR=$dest, so that wx-config, pkg-config and CMake files name the
# final folder; the result is renamed into place only when complete.
entry() {
    local key=${1//[:~+]/_} build=$2
    prefix="$root/$key"
    [[ -f "$prefix/BUILD-INFO" ]] && { echo "$prefix"; return 0; }
    (
        # One build at a time, on a machine of few cores: a second run waits
        # for the first and then finds its entry complete. The temporary
        # folders of an interrupted build go.
        exec 9>"$root/.lock"
        flock 9
        [[ -f "$prefix/BUILD-INFO" ]] && exit 0
        rm -rf "$root"/.tmp-*
        work=$(mktemp -d "$root/.tmp-XXXXXX")
        trap 'rm -rf "$work"' EXIT
        dest="$work/dest"
        stage="$dest$prefix"
        mkdir -p "$stage" || exit 1
        log="$log_dir/$key.log"
        : >"$log"
        echo "Building $key (log: $log)" >&2
        start=$SECONDS
        "$build" || exit 1
        echo "built in $((SECONDS - start)) s on $(date -u +%Y-%m-%dT%H:%MZ)" >>"$stage/BUILD-INFO"
        mv -T "$stage" "$prefix" || exit 1
        echo "Built $key in $((SECONDS - start)) s" >&2
    ) || exit 1
    echo "$prefix"
}

build_wx() {
    mkdir -p "$work/src" || exit 1
    local dsc
    for dsc in "libpng1.6_${png_version#*:}.dsc" "wxwidgets3.2_${wx_version#*:}.dsc"; do
        (cd "$work/src" && run dpkg-source -x "$downloads/$dsc") || exit 1
    done

    local upstream=${png_version#*:}
    cd "$work/src/libpng1.6-${upstream%-*}" || exit 1
    run nice -n 19 ./configure "${png_configure[@]}" --prefix="$prefix" CC="$cc"
    run nice -n 19 make -j"$jobs"
    run make install DESTDIR="$dest"

    upstream=${wx_version#*:}
    cd "$work/src/wxwidgets3.2-${upstream%-*}" || exit 1
    mkdir build-msw && cd build-msw || exit 1
    run nice -n 19 ../configure "${wx_configure[@]}" --prefix="$prefix" CC="$cc" CXX="$cxx" \
        CPPFLAGS="-I$stage/include" LDFLAGS="-L$stage/lib" PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig" \
        PKG_CONFIG_SYSROOT_DIR="$dest"
    run nice -n 19 make -j"$jobs"
    run make install DESTDIR="$dest"

    {
        echo "libpng1.6 $png_version"
        echo "wxwidgets3.2 $wx_version"
        echo "compiler $cxx $compiler"
        echo "mingw-w64-x86-64-dev $runtime"
        echo "libz-mingw-w64-dev $zlib"
        echo "libpng configure: ${png_configure[*]}"
        echo "wxWidgets configure: ${wx_configure[*]}"
    } >"$stage/BUILD-INFO"
}

# GoogleTest from Debian's own sources, built with the project's toolchain.
toolchain="$PWD/cmake/mingw-w64-x86_64.cmake"
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
gtest_cmake=(-DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON)
gtest_hash=$(printf '%s\n' "${gtest_cmake[*]}" "$compiler" "$runtime" | cat - "$toolchain" |
    sha256sum | cut -c1-12)
build_gtest() {
    run nice -n 19 cmake -S /usr/src/googletest -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        "${gtest_cmake[@]}" -DCMAKE_INSTALL_PREFIX="$prefix"
    run nice -n 19 cmake --build "$work/build" -j "$jobs"
    run env DESTDIR="$dest" cmake --install "$work/build"
    {
        echo "googletest $gtest_version"
        echo "compiler $cxx $compiler"
        echo "mingw-w64-x86-64-dev $runtime"
        echo "cmake: ${gtest_cmake[*]}"
    } >"$stage/BUILD-INFO"
}

gtest_prefix=$(entry "googletest-${gtest_version}_gcc-${compiler}_${gtest_hash}" build_gtest)
wx_prefix=$(entry "wx-${wx_version}_png-${png_version}_gcc-${compiler}_${flags_hash}" build_wx)
# The folders to give CMake as CMAKE_PREFIX_PATH.
echo "$wx_prefix;$gtest_prefix"
