#!/usr/bin/env bash
# Plays the game in a real window under a virtual display with --record, then replays the
# recording headless: the replay must end in the window session's state hash, with the
# window's real, uneven frame times. Exit 77 (skipped) when xvfb-run is missing.
#   record_window_replay.sh --exe PATH
set -uo pipefail
exe=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --exe) exe=$2; shift 2 ;;
    *) echo "record_window_replay: unknown option $1" >&2; exit 2 ;;
    esac
done
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "record_window_replay: xvfb-run is not installed (Debian package xvfb); skipping" >&2
    exit 77
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ironshift-window-replay-XXXXXX")
fail() {
    echo "record_window_replay: $*"; cat "$tmp/window" "$tmp/replay" 2>/dev/null | tail -8
    echo "record_window_replay: kept $tmp"; exit 1
}
xvfb-run -a -s "-screen 0 1600x1000x24 +extension GLX +render -noreset" \
    "$exe" --data-dir "$tmp/data" --scene 4 --level 4 --frames 240 --record "$tmp/session.jsonl" >"$tmp/window" 2>&1 ||
    fail "the window session failed"
grep -q '"screen",1280,720' "$tmp/session.jsonl" || fail "the recording has no screen size (was a window open?)"
hash=$(sed -n 's/^ironshift: state hash \([0-9a-f]\{16\}\) at frame.*/\1/p' "$tmp/window")
[[ -n "$hash" ]] || fail "the window session printed no state hash"
"$exe" --replay "$tmp/session.jsonl" >"$tmp/replay" 2>&1 || fail "the replay failed"
grep -q "state hash $hash, the same as the recorded session's" "$tmp/replay" || fail "the replay differs"
echo "record_window_replay: 240 windowed frames replayed headless to $hash"
rm -rf "$tmp"
