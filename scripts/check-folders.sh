#!/usr/bin/env bash
# The folders depend one way and app/ sits on top of them all: no file
# outside app/ and tests/ includes a header of app/, and no folder but app/
# adds sources to tavlin_app (a folder's commands reach the main window
# through an interface declared below them). Checks the source tree given
# (by default this one); prints each offence and exits non-zero when there
# is one.
set -uo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2

offences=$(
    grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]app/' \
        --include='*.cpp' --include='*.h' --include='*.in' --exclude-dir=build --exclude-dir=.git . |
        grep -vE '^\./(app|tests|build)/' | sed 's/^/includes app\/: /'
    grep -rnE 'target_sources[[:space:]]*\([[:space:]]*tavlin_app\b' \
        --include='CMakeLists.txt' --include='*.cmake' --exclude-dir=build --exclude-dir=.git . |
        grep -vE '^\./(app|build)/' | sed 's/^/adds to tavlin_app: /'
)
if [ -n "$offences" ]; then
    echo "$offences"
    exit 1
fi
echo "folders depend one way"
