#!/usr/bin/env bash
# Plays one scenario twice, each time with a fresh data directory, and checks that both runs
# end in the same state hash (positions, velocities, health, objectives, profile). It takes
# run_scenario.sh's arguments and ignores its checks (that test makes them).
#   same_state_hash.sh --exe PATH [--script FILE] [run_scenario options] [-- EXTRA ARGS...]
# With IRONSHIFT_OTHER_EXE set, the second run uses that executable (another build: -O0 and
# -O2, gcc and clang, with and without sanitizers must agree).
set -uo pipefail

exe="" script=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --exe) exe=$2; shift 2 ;;
    --script) script=$2; shift 2 ;;
    --expect | --report-has | --stdout-has | --stderr-line) shift 2 ;;
    --) shift; break ;;
    *) echo "same_state_hash: unknown option $1" >&2; exit 2 ;;
    esac
done
if [[ -z "$exe" ]]; then
    echo "same_state_hash: --exe is required" >&2
    exit 2
fi
other=${IRONSHIFT_OTHER_EXE:-$exe}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ironshift-hash-XXXXXX")
hashes=()
for run in 1 2; do
    program=$exe
    [[ $run == 2 ]] && program=$other
    args=(--headless --data-dir "$tmp/data$run" --report "$tmp/report$run.json" --hash-every 600)
    [[ -n "$script" ]] && args+=(--script "$script")
    "$program" "${args[@]}" "$@" >"$tmp/stdout$run" 2>"$tmp/stderr$run"
    hash=$(sed -n 's/^ironshift: state hash \([0-9a-f]\{16\}\) at frame.*/\1/p' "$tmp/stdout$run")
    if [[ -z "$hash" ]]; then
        echo "same_state_hash: run $run ($program) printed no state hash"
        cat "$tmp/stdout$run" "$tmp/stderr$run"
        echo "same_state_hash: kept $tmp"
        exit 1
    fi
    hashes+=("$hash")
done

if [[ "${hashes[0]}" != "${hashes[1]}" ]]; then
    echo "same_state_hash: the runs differ: ${hashes[0]} ($exe) and ${hashes[1]} ($other)"
    # The hashes every 600 frames tell from when on they part.
    diff <(grep 'state hash at frame' "$tmp/stdout1") <(grep 'state hash at frame' "$tmp/stdout2") | head -4
    echo "same_state_hash: kept $tmp"
    exit 1
fi
echo "same_state_hash: both runs end in ${hashes[0]}"
rm -rf "$tmp"
exit 0
