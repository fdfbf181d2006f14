#!/usr/bin/env bash
# The worker's priority as an ordinary user gets it: urgent_thread_probe,
# run as the user nobody, raises a thread as the worker does and prints its
# nice value from /proc during and after. Beside it, on a system bus of the
# test's own (a dbus-daemon in a scratch folder, through
# DBUS_SYSTEM_BUS_ADDRESS), the real RealtimeKit daemon, and a stand-in for
# the desktop's PolicyKit that authorises the user as polkit does one in a
# desktop session, or refuses. Needs root, to start the daemon and become
# nobody; leaves nothing behind.
#   urgent_thread_test.sh PROBE POLKIT_STAND_IN
set -uo pipefail
probe=$1
polkit=$2
rtkit=/usr/libexec/rtkit-daemon

if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: needs root, to start RealtimeKit and run the probe as another user"
    exit 77
fi
[[ -x $rtkit ]] || { echo "FAIL: $rtkit is missing (the Debian package rtkit)"; exit 1; }

scratch=$(mktemp -d)
chmod 755 "$scratch"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# wait_for WHAT COMMAND...: until COMMAND succeeds, for at most 10 s.
wait_for() {
    local what=$1 tries
    shift
    for ((tries = 0; tries < 100; ++tries)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "FAIL: $what within 10 s"
    return 1
}

owned() {
    dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'
}

not_owned() { ! owned "$1"; }

cat >"$scratch/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$scratch/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$scratch/bus

# as_nobody COMMAND...: runs COMMAND as the user nobody, with no home.
as_nobody() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i HOME=/nonexistent PATH=/usr/bin:/bin "DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SYSTEM_BUS_ADDRESS" \
        "$@"
}

failed=0
# expect CASE WHO NICE: the probe, run by WHO (root or nobody), printed
# NICE during and 0 after.
expect() {
    local case=$1 who=$2 nice=$3 printed
    if [[ $who == nobody ]]; then
        printed=$(as_nobody timeout 30 "$probe")
    else
        printed=$(timeout 30 "$probe")
    fi
    local wanted="nice during $nice policy 0"$'\n'"nice after 0 policy 0"
    if [[ $printed == "$wanted" ]]; then
        echo "ok: $case: nice $nice during, 0 after"
    else
        echo "FAIL: $case: wanted"$'\n'"$wanted"$'\n'"got"$'\n'"$printed"
        failed=1
    fi
}

# No system bus at all.
expect "an ordinary user without a system bus" nobody 0
expect "root, who may lower it" root -10

dbus-daemon --config-file="$scratch/bus.conf" --nofork &
pids+=($!)
wait_for "the test's system bus" test -S "$scratch/bus" || exit 1
expect "an ordinary user, a system bus without RealtimeKit" nobody 0

# RealtimeKit chroots and limits its own file sizes to 0: its log goes
# through a pipe.
"$rtkit" --stderr --no-canary 2>&1 | cat >"$scratch/rtkit.log" &
pids+=($!)
wait_for "RealtimeKit on the bus" owned org.freedesktop.RealtimeKit1 || exit 1

# start_polkit yes|no: the stand-in, once it owns its name.
start_polkit() {
    "$polkit" "$1" >"$scratch/polkit.log" &
    polkit_pid=$!
    pids+=($polkit_pid)
    wait_for "the PolicyKit stand-in on the bus" owned org.freedesktop.PolicyKit1 || exit 1
}
start_polkit no
expect "an ordinary user whom PolicyKit refuses" nobody 0
kill "$polkit_pid"
wait "$polkit_pid" 2>/dev/null
wait_for "the PolicyKit stand-in gone from the bus" not_owned org.freedesktop.PolicyKit1 || exit 1
start_polkit yes
expect "an ordinary user with RealtimeKit" nobody -10
if ! grep -q "asked org.freedesktop.RealtimeKit1.acquire-high-priority" "$scratch/polkit.log"; then
    echo "FAIL: RealtimeKit granted it without asking PolicyKit"
    failed=1
fi
if [[ $failed -ne 0 ]]; then
    echo "RealtimeKit's log:"
    cat "$scratch/rtkit.log"
fi
exit $failed
