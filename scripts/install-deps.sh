#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) the
# editor needs, and only those that are missing.
set -euo pipefail

# libgtk-3-dev: the editor names its controls for screen readers through GTK.
# libxcb-present-dev: the transmission is timed by the screen's frames;
# libxss-dev: the screensaver stays off while it runs; libdbus-1-dev: its
# worker's priority is asked of RealtimeKit.
packages=(cmake make clang libclang-rt-14-dev libwxgtk3.2-dev libgtk-3-dev pkg-config
    libxcb-present-dev libxss-dev libdbus-1-dev)
if [[ "${1:-}" == "test" ]]; then
    packages+=(libgtest-dev libx11-dev xvfb xauth
        # The GUI tests' window manager, and xprop to see that it runs.
        openbox x11-utils
        # scripts/check-package.sh: the validators, cpack's dpkg-shlibdeps,
        # gio to open a file as a file manager does, and xdotool to find the
        # installed editor's window.
        desktop-file-utils appstream libxml2-utils shared-mime-info dpkg-dev libglib2.0-bin
        xdotool
        # The accessibility tests: a session bus, the accessibility bus with
        # its registry, libatspi to read it and the X test extension to type.
        dbus-daemon dbus-bin at-spi2-core libatspi2.0-dev libxtst-dev
        # The worker raised through RealtimeKit as an ordinary user.
        rtkit
        # and the screen reader that reads the editor in one of them.
        orca)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
