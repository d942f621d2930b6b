#!/usr/bin/env bash
# Plays two scenarios one after the other on the same data directory, as two launches of
# the game on one device, each checked by run_scenario.sh.
#   level_two_runs.sh --exe PATH FIRST SECOND [-- EXTRA ARGS...]
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ "${1:-}" == "--exe" ]] || { echo "level_two_runs: --exe PATH FIRST SECOND" >&2; exit 2; }
exe=$2 first=$3 second=$4
shift 4
[[ "${1:-}" == "--" ]] && shift

data=$(mktemp -d "${TMPDIR:-/tmp}/ironshift-two-runs-XXXXXX")
status=0
for script in "$first" "$second"; do
    if ! "$here/run_scenario.sh" --exe "$exe" --expect 0 --script "$script" -- --data-dir "$data" "$@"; then
        echo "level_two_runs: $script failed; kept $data"
        exit 1
    fi
done
rm -rf "$data"
exit $status
