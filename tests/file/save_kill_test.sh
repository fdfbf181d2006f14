#!/usr/bin/env bash
# kill -9 during a Save and during a write of the settings: afterwards the
# file is always the old or the new one, byte for byte. The new content has
# no name until it is complete (O_TMPFILE); it has one, as a temporary file,
# only for the moment between its link and its rename, and a kill exactly
# then leaves that complete file behind, which the next Save in the folder
# removes once it is a day old.
#
# Usage: save_kill_test.sh SAVE_UNDER_KILL
set -uo pipefail
driver=$1
scratch=$(mktemp -d /tmp/tavlin-save-kill-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $1"; failed=$((failed + 1)); }

# Kills the command at a random moment of its run: 0 to 3 ms after it has
# started, and at every moment of it across the runs, as a measured run of it
# is spread over (`spread` in microseconds).
kill_during() {
    local spread=$1; shift
    "$@" &
    local pid=$!
    local delay=$((RANDOM * RANDOM % spread))
    sleep "$(printf '0.%06d' "$delay")"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# How long one run takes, in microseconds, at least 3 ms.
measure() {
    local start end
    start=$(date +%s%N)
    "$@" || return 1
    end=$(date +%s%N)
    local took=$(((end - start) / 1000))
    echo $((took < 3000 ? 3000 : took))
}

mkdir "$scratch/programs"
target="$scratch/programs/week.tvl"
head -c 2000000 /dev/zero | tr '\0' 'o' >"$scratch/old"
head -c 3000000 /dev/zero | tr '\0' 'n' >"$scratch/new"
cp "$scratch/old" "$target"
spread=$(measure "$driver" program "$target" "$scratch/new") || fail "a save without a kill"
cmp -s "$target" "$scratch/new" || fail "a save without a kill wrote the new content"
old_kept=0 new_kept=0 leftovers=0
# A leftover of a killed save: complete new content under the save's own
# name pattern, and gone after the next save once it is a day old.
check_leftovers() {
    local folder=$1 name=$2 what=$3
    local left
    left=$(ls -A "$folder")
    [[ "$left" == "$name" ]] && return
    local file
    for file in "$folder"/.tavlin-save-*; do
        [[ -e "$file" ]] || continue
        leftovers=$((leftovers + 1))
        [[ "$(basename "$file")" =~ ^\.tavlin-save-[A-Za-z0-9]{6}$ ]] || fail "$what left $file"
        touch -d '25 hours ago' "$file"
    done
    [[ "$(ls -A "$folder" | grep -v '^\.tavlin-save-')" == "$name" ]] || fail "$what left: $left"
}
for i in $(seq 200); do
    cp "$scratch/old" "$target"
    kill_during "$spread" "$driver" program "$target" "$scratch/new"
    if cmp -s "$target" "$scratch/old"; then
        old_kept=$((old_kept + 1))
    elif cmp -s "$target" "$scratch/new"; then
        new_kept=$((new_kept + 1))
    else
        fail "kill $i: the file is neither the old nor the new one"
    fi
    check_leftovers "$scratch/programs" week.tvl "kill $i"
done
"$driver" program "$target" "$scratch/old" || fail "the save after the kills"
[[ "$(ls -A "$scratch/programs")" == "week.tvl" ]] || fail "the save after the kills left: $(ls -A "$scratch/programs")"
echo "200 kills during a save of $((spread / 1000)) ms: $old_kept old, $new_kept new; $leftovers left a temporary file"

export XDG_CONFIG_HOME="$scratch/config"
settings="$XDG_CONFIG_HOME/Tavlin Controls.conf"
"$driver" settings 1 || fail "a settings write without a kill"
spread=$(measure "$driver" settings 2) || fail "a settings write without a kill"
lost=0
for i in $(seq 3 52); do
    kill_during "$spread" "$driver" settings "$i"
    if ! grep -Eq '^Width=[0-9]+$' "$settings" 2>/dev/null; then
        lost=$((lost + 1))
        fail "kill $i: the settings are lost"
        "$driver" settings "$i"
    fi
    check_leftovers "$XDG_CONFIG_HOME" "Tavlin Controls.conf" "settings kill $i"
done
"$driver" settings 60 || fail "the settings write after the kills"
[[ "$(ls -A "$XDG_CONFIG_HOME")" == "Tavlin Controls.conf" ]] || fail "the settings write after the kills left: $(ls -A "$XDG_CONFIG_HOME")"
echo "50 kills during a settings write of $((spread / 1000)) ms: settings lost $lost times; $leftovers temporary files in all"

[[ $failed -eq 0 ]]
