#!/usr/bin/env bash
# The folders depend one way, in this order: text/, timevalue/, program/
# (the display-free core, which includes no toolkit header), window/,
# editor/, file/, programmer/, week/, app/. A folder includes headers of its
# own and of folders before it, never of one after it; no file outside app/
# and tests/ includes a header of app/, and no folder but app/ adds sources
# to tavlin_app (a folder's commands reach the main window through an
# interface declared below them). Checks the source tree given (by default
# this one); prints each offence and exits non-zero when there is one.
set -uo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2

order=(text timevalue program window editor file programmer week app)
core=(text timevalue program)
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
sources=(--include='*.cpp' --include='*.h' --include='*.in' --exclude-dir=build --exclude-dir=.git)

offences=$(
    grep -rnE "${include}app/" "${sources[@]}" . |
        grep -vE '^\./(app|tests|build)/' | sed 's/^/includes app\/: /'
    # app/ is above every folder, and the line above names its includers.
    for ((i = 0; i < ${#order[@]} - 2; ++i)); do
        folder=${order[i]}
        [ -d "$folder" ] || continue
        for later in "${order[@]:i+1:${#order[@]}-i-2}"; do
            grep -rnE "${include}${later}/" "${sources[@]}" "./$folder" |
                sed "s/^/includes ${later}\/: /"
        done
    done
    for folder in "${core[@]}"; do
        [ -d "$folder" ] || continue
        grep -rnE "${include}wx/" "${sources[@]}" "./$folder" | sed 's/^/includes the toolkit: /'
    done
    grep -rnE 'target_sources[[:space:]]*\([[:space:]]*tavlin_app\b' \
        --include='CMakeLists.txt' --include='*.cmake' --exclude-dir=build --exclude-dir=.git . |
        grep -vE '^\./(app|build)/' | sed 's/^/adds to tavlin_app: /'
)
if [ -n "$offences" ]; then
    echo "$offences"
    exit 1
fi
echo "folders depend one way"
