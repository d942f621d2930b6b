#!/usr/bin/env bash
# Kills the real executable with SIGKILL, again and again, while it saves the profile every
# frame, and checks after every kill that the profile on disk is whole and holds the last
# run's values or the ones before: never torn, never lost, never set aside as corrupt.
#   kill_during_saves.sh --exe PATH [--trials N] [--seed N] [-- EXTRA ARGS...]
# Each trial's script sets Level to the trial's number, then Coins to 1, 2, 3, ... one a
# frame; the next trial's start (and a last check run) must read the file without a word.
set -uo pipefail

exe="" trials=20 seed=$RANDOM
while [[ $# -gt 0 ]]; do
    case "$1" in
    --exe) exe=$2; shift 2 ;;
    --trials) trials=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "kill_during_saves: unknown option $1" >&2; exit 2 ;;
    esac
done
[[ -n "$exe" ]] || { echo "kill_during_saves: --exe is required" >&2; exit 2; }
RANDOM=$seed
frames=40000

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ironshift-kill-XXXXXX")
data=$tmp/data
mkdir -p "$data"
fail() {
    echo "kill_during_saves: trial $trial (seed $seed): $*"
    echo "--- settings.json"; cat "$data/settings.json" 2>/dev/null | head -20
    echo "--- output of the run"; tail -5 "$tmp/out" 2>/dev/null
    echo "kill_during_saves: kept $tmp"
    exit 1
}
# The stored integer under KEY, or empty.
stored() { sed -n "s/^  \"$1\": \(-\?[0-9]\+\),\?$/\1/p" "$data/settings.json"; }

saw_previous=0 saw_current=0 level_before=""
for ((trial = 1; trial <= trials; trial++)); do
    { echo "set singleton Preferences Level $trial"; seq 1 "$frames" | sed 's/.*/set singleton Preferences Coins &\nframes 1/'; } \
        >"$tmp/script.txt"
    "$exe" --headless --data-dir "$data" --script "$tmp/script.txt" "$@" >"$tmp/out" 2>&1 &
    pid=$!
    # Long enough to start and save a while, short of the end of the script.
    pause=$((RANDOM % 120 + 30)) # hundredths of a second
    sleep "$((pause / 100)).$((pause % 100 / 10))$((pause % 10))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    status=$?
    [[ $status -eq 137 ]] || fail "the run ended by itself with $status before it was killed"
    grep -q "settings:" "$tmp/out" && fail "the start or a save reported a settings problem"
    compgen -G "$data/settings.json.corrupt-*" >/dev/null && fail "a profile was set aside as corrupt"
    if [[ ! -f "$data/settings.json" ]]; then
        [[ -z "$level_before" ]] || fail "the profile is gone"
        continue
    fi
    level=$(stored level) coins=$(stored coins)
    [[ -n "$level" && -n "$coins" ]] || fail "the profile is not whole"
    if [[ "$level" == "$trial" ]]; then
        ((saw_current++))
    elif [[ "$level" == "$level_before" ]]; then
        ((saw_previous++))
    else
        fail "level $level is neither this trial's ($trial) nor the one before (${level_before:-none})"
    fi
    ((coins >= 0 && coins <= frames)) || fail "coins $coins were never written"
    level_before=$level
    [[ -n "${KILL_VERBOSE:-}" ]] && echo "trial $trial: level $level, coins $coins"
done

# The last start after a kill: the file reads without a word and no temporary file is left.
"$exe" --headless --data-dir "$data" --frames 1 "$@" >"$tmp/out" 2>&1 || fail "the check run failed"
grep -q "settings:" "$tmp/out" && fail "the check run reported a settings problem"
[[ -e "$data/settings.json.tmp" ]] && fail "a temporary file is left after a start"
echo "kill_during_saves: $trials kills (seed $seed): the profile was whole every time;" \
    "$saw_current held the killed run's level, $saw_previous the run's before"
rm -rf "$tmp"
exit 0
