# shellcheck shell=bash disable=SC2034  # what it sets is for the test that sources it
# Sourced by the tests that start the real editor from a script, with the
# editor and window_census as their two arguments: checks them and the
# display, gives the editor a scratch home of its own (removed on exit; the
# editor stores its window geometry there) and counts the cases with
# pass NAME and fail NAME WHY.
if [[ $# -ne 2 || -z "${DISPLAY:-}" ]]; then
    echo "usage: DISPLAY=... $0 TAVLIN WINDOW_CENSUS" >&2
    exit 2
fi
tavlin=$(realpath "$1")
census=$(realpath "$2")
title="Tavlin - Programmer Timer v2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0

export HOME=$scratch XDG_CONFIG_HOME=$scratch/config
mkdir -p "$XDG_CONFIG_HOME"
export GSETTINGS_BACKEND=${GSETTINGS_BACKEND:-memory} NO_AT_BRIDGE=${NO_AT_BRIDGE:-1}

pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1: $2"; failed=$((failed + 1)); }
