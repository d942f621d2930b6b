#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   IRONSHIFT_CMAKE_ARGS   extra configure arguments, e.g. "-DIRONSHIFT_WERROR=ON"
#   IRONSHIFT_BUILD_DIR    build directory (default: build)
#   IRONSHIFT_FUZZ_SECONDS seconds of each file reader's fuzz target after the tests (default 20;
#                          0 leaves them out; they build with clang in build-fuzz)
# A second run rebuilds only what changed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${IRONSHIFT_BUILD_DIR:-build}
jobs=$(nproc)

"$root/tools/setup.sh"

# Once configured, ninja re-runs cmake itself when a CMakeLists.txt or a globbed folder
# changes; configure again only when asked for new arguments.
read -r -a extra <<<"${IRONSHIFT_CMAKE_ARGS:-}"
if [[ ! -f "$build/build.ninja" || ${#extra[@]} -gt 0 ]]; then
    echo "test: configuring $build ${extra[*]}"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
fi

echo "test: building $build"
ninja -C "$build"

echo "test: running tests in $build"
ctest --test-dir "$build" --output-on-failure --no-tests=error --timeout 600 -j"$jobs"

# A short run of each fuzz target: a reader that crashes, hangs or leaks on some input fails
# the tests like any other fault.
fuzz_seconds=${IRONSHIFT_FUZZ_SECONDS:-20}
if [[ $fuzz_seconds -gt 0 ]]; then
    echo "test: fuzzing the file readers, ${fuzz_seconds} s a target"
    "$root/tools/fuzz.sh" "$fuzz_seconds"
fi
