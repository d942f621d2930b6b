#!/usr/bin/env bash
# Records a scripted run's input (--record), plays the recording back (--replay) and checks
# that the replay ends in the state hash the run ended in, from the profile the run found.
#   record_replay.sh --exe PATH --script FILE [-- EXTRA ARGS...]
set -uo pipefail

exe="" script=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --exe) exe=$2; shift 2 ;;
    --script) script=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "record_replay: unknown option $1" >&2; exit 2 ;;
    esac
done
[[ -n "$exe" && -n "$script" ]] || { echo "record_replay: --exe and --script are required" >&2; exit 2; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ironshift-replay-XXXXXX")
fail() {
    echo "record_replay: $*"
    echo "--- recorded run"; tail -5 "$tmp/recorded"
    echo "--- replay"; tail -5 "$tmp/replayed"
    echo "record_replay: kept $tmp"
    exit 1
}
# A profile from an earlier session, so the replay must start from it to agree.
mkdir -p "$tmp/data"
printf '{\n  "Music": 0.25,\n  "coins": 340,\n  "level": 4\n}\n' >"$tmp/data/settings.json"
# Its expectations may fail on this profile (exit 1); what counts is that the replay agrees.
"$exe" --headless --data-dir "$tmp/data" --script "$script" --record "$tmp/session.jsonl" "$@" >"$tmp/recorded" 2>&1
code=$?
[[ $code -le 1 ]] || fail "the recorded run failed (exit $code)"
recorded=$(sed -n 's/^ironshift: state hash \([0-9a-f]\{16\}\) at frame.*/\1/p' "$tmp/recorded")
[[ -n "$recorded" ]] || fail "the recorded run printed no state hash"
grep -q "\"stateHash\":\"$recorded\"" "$tmp/session.jsonl" || fail "the recording does not end in the run's hash"

cp "$tmp/data/settings.json" "$tmp/after-run.json"
"$exe" --replay "$tmp/session.jsonl" >"$tmp/replayed" 2>&1 || fail "the replay failed (exit $?)"
grep -q "state hash $recorded, the same as the recorded session's" "$tmp/replayed" || fail "the replay differs"
cmp -s "$tmp/data/settings.json" "$tmp/after-run.json" || fail "the replay touched the player's profile"
echo "record_replay: $(grep -c '"dt"' "$tmp/session.jsonl") frames replayed to $recorded"
rm -rf "$tmp"
exit 0
