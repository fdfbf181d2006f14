#!/usr/bin/env bash
# Runs a command with an accessibility bus of its own, as a desktop with a
# screen reader has it: a session bus (dbus-run-session), the accessibility
# bus on it (at-spi-bus-launcher, with its registry), and the toolkit's
# accessibility bridge on in every program started from the command (the
# other GUI tests turn it off with NO_AT_BRIDGE).
#   on_accessibility_bus.sh [--] command...
# Needs a display (DISPLAY): the bus launcher names its bus on the screen.
set -euo pipefail
[[ ${1:-} == -- ]] && shift

if [[ -z ${TAVLIN_ON_ACCESSIBILITY_BUS:-} ]]; then
    export TAVLIN_ON_ACCESSIBILITY_BUS=1
    exec dbus-run-session -- "$0" -- "$@"
fi

unset NO_AT_BRIDGE
# The bus launcher reads the desktop's settings; nothing is to come from or
# go to the user's.
export GSETTINGS_BACKEND=memory
launcher=/usr/libexec/at-spi-bus-launcher
work=$(mktemp -d)
# The bus launcher puts its socket there, and else in the home folder.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
trap 'kill "$launcher_pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT

# The launcher answers on the session bus once the accessibility bus runs.
start=$SECONDS
until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1; do
    if ((SECONDS - start >= 30)) || ! kill -0 "$launcher_pid" 2>/dev/null; then
        echo "on_accessibility_bus.sh: the accessibility bus never came up (load $(cut -d' ' -f1-3 /proc/loadavg))" >&2
        sed 's/^/  /' "$work/launcher.log" >&2
        exit 1
    fi
    sleep 0.05
done

"$@"
