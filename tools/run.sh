#!/usr/bin/env bash
# Builds and plays the game.
#   ./tools/run.sh            a window where a display exists, else a headless playthrough
#   ./tools/run.sh ARGS...    runs build/app/ironshift ARGS... (see ironshift --help)
# Runs from the repository root, so relative paths in ARGS are taken from there.
#   IRONSHIFT_CMAKE_ARGS   extra configure arguments
#   IRONSHIFT_BUILD_DIR    build directory (default: build)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${IRONSHIFT_BUILD_DIR:-build}
demo=content/demo/playthrough.txt

headless_demo=0
if [[ $# -eq 0 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    headless_demo=1
    if [[ ! -f "$demo" ]]; then
        echo "run: no display, and the demo playthrough $demo does not exist yet" >&2
        echo "run: pass arguments instead, e.g. ./tools/run.sh --help" >&2
        exit 2
    fi
fi

"$root/tools/setup.sh"

read -r -a extra <<<"${IRONSHIFT_CMAKE_ARGS:-}"
if [[ ! -f "$build/build.ninja" || ${#extra[@]} -gt 0 ]]; then
    echo "run: configuring $build ${extra[*]}"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
fi
ninja -C "$build" ironshift

exe="$build/app/ironshift"
if [[ $# -gt 0 ]]; then
    exec "$exe" "$@"
fi

if [[ $headless_demo -eq 0 ]]; then
    exec "$exe"
fi

report="$(cd "$build" && pwd)/playthrough-report.json"
echo "run: no display found; playing $demo headless"
status=0
"$exe" --headless --script "$demo" --report "$report" || status=$?
echo "run: full report in $report"
exit "$status"
