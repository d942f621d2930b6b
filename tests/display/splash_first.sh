#!/usr/bin/env bash
# A player's window shows the first frame (the splash) before the start-up work it does not
# need (the sound device, the checks of the other scene files), and a fault those checks find
# still ends the run with its message naming the file and field, as it did before.
# Exit 77 (skipped) when xvfb-run is missing.
#   splash_first.sh --exe PATH --scenes DIR
set -uo pipefail
exe="" scenes=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --exe) exe=$2; shift 2 ;;
    --scenes) scenes=$2; shift 2 ;;
    *) echo "splash_first: unknown option $1" >&2; exit 2 ;;
    esac
done
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "splash_first: xvfb-run is not installed (Debian package xvfb); skipping" >&2
    exit 77
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ironshift-splash-XXXXXX")
fail() {
    echo "splash_first: $*"
    for f in "$tmp"/*.out "$tmp"/*.err; do [[ -f $f ]] && { echo "--- $f"; tail -8 "$f"; }; done
    echo "splash_first: kept $tmp"; exit 1
}
play() { # NAME ARGS...: a windowed run, its exit code in $tmp/NAME.code
    local name=$1; shift
    xvfb-run -a -s "-screen 0 1600x1000x24 +extension GLX +render -noreset" \
        "$exe" --data-dir "$tmp/$name-data" --profile "$tmp/$name.csv" "$@" >"$tmp/$name.out" 2>"$tmp/$name.err"
    echo $? >"$tmp/$name.code"
}
broken_line='broken_scene.json: object "title" (Title), component Text'

# A clean start: the first frame is drawn, then shown, then the rest is readied, in that order.
play clean --frames 3
[[ $(cat "$tmp/clean.code") == 0 ]] || fail "the clean windowed run ended with $(cat "$tmp/clean.code")"
grep -q "running headless" "$tmp/clean.out" && fail "no window opened under xvfb"
shown_line=$(grep '^profile: the first frame was shown' "$tmp/clean.out") || fail "no line says when the first frame was shown"
drawn=$(sed -n 's/^profile: the first frame was drawn \([0-9.]*\) ms after start.*/\1/p' "$tmp/clean.out")
shown=$(sed -n 's/.*was shown \([0-9.]*\) ms after start.*/\1/p' <<<"$shown_line")
from=$(sed -n 's/.*then readied from \([0-9.]*\) to.*/\1/p' <<<"$shown_line")
[[ -n $drawn && -n $shown && -n $from ]] || fail "cannot read the start-up line: $shown_line"
awk -v d="$drawn" -v s="$shown" -v f="$from" 'BEGIN { exit !(d <= s && s <= f) }' ||
    fail "out of order: drawn at $drawn, shown at $shown, the rest readied from $from"
for task in "sounds" "scene checks"; do
    grep -q "readied from .*: .*$task [0-9]" <<<"$shown_line" || fail "\"$task\" was not readied after the first frame: $shown_line"
done

# Another scene's file is broken: the splash is shown, then the checks name the fault; exit 2.
play later --frames 30 --scene-file "1=$scenes/broken_scene.json"
[[ $(cat "$tmp/later.code") == 2 ]] || fail "a broken menu file ended the windowed run with $(cat "$tmp/later.code"), not 2"
grep -qF "$broken_line" "$tmp/later.err" || fail "the broken menu file was not named on stderr"
grep -q '^profile: the first frame was shown' "$tmp/later.out" || fail "the splash was not shown before the checks"

# The start scene's own file is broken: nothing is shown, the same message, exit 2.
play start --frames 30 --scene 1 --scene-file "1=$scenes/broken_scene.json"
[[ $(cat "$tmp/start.code") == 2 ]] || fail "a broken start scene ended the windowed run with $(cat "$tmp/start.code"), not 2"
grep -qF "$broken_line" "$tmp/start.err" || fail "the broken start scene was not named on stderr"
grep -q '^profile: the first frame was shown' "$tmp/start.out" && fail "a frame was shown of a scene that cannot load"

echo "splash_first: drawn at $drawn ms, shown at $shown, the rest readied after it; broken files named either way"
rm -rf "$tmp"
