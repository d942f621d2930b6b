#!/usr/bin/env bash
# Under a file-size limit of 0 (every write to a file fails), a run that changes the profile
# every frame must play on with the profile in memory and say so once: not die of SIGXFSZ,
# not repeat the message each frame, leave no temporary file.
#   save_file_size_limit.sh --exe PATH
set -uo pipefail
exe=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --exe) exe=$2; shift 2 ;;
    *) echo "save_file_size_limit: unknown option $1" >&2; exit 2 ;;
    esac
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ironshift-fsize-XXXXXX")
fail() { echo "save_file_size_limit: $*"; cat "$tmp/out"; echo "save_file_size_limit: kept $tmp"; exit 1; }
{ seq 1 300 | sed 's/.*/set singleton Preferences Coins &\nframes 1/'; echo "expect singleton Preferences Coins == 300"; } \
    >"$tmp/script.txt"
mkdir -p "$tmp/data"
# The limit is the run's own; its output goes through a pipe, which the limit does not touch.
(ulimit -f 0; exec "$exe" --headless --data-dir "$tmp/data" --script "$tmp/script.txt") 2>&1 | cat >"$tmp/out"
code=${PIPESTATUS[0]}
[[ $code -eq 0 ]] || fail "exit $code (SIGXFSZ is 153)"
[[ $(grep -c "cannot save" "$tmp/out") -eq 1 ]] || fail "not exactly one message about the saves"
grep -q "File too large" "$tmp/out" || fail "the message does not say why"
grep -q "expectations: 1 passed" "$tmp/out" || fail "the profile in memory lost the changes"
[[ ! -e "$tmp/data/settings.json.tmp" ]] || fail "a temporary file is left"
echo "save_file_size_limit: 300 failed saves, one message, the game played on"
rm -rf "$tmp"
