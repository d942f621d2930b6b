#!/usr/bin/env bash
# Soak: an hour of simulated play (216 000 frames at 60 a second) in each level, by the
# random player (--bot SEED), best with the sanitizer build. Checks for each level that the
# run ends cleanly with no AddressSanitizer or UndefinedBehaviorSanitizer report, and that
# the heap in use after the first minute stays within 1 MB of what it was at that minute.
#   tools/soak.sh [--exe PATH] [--frames N] [--seed N] [--jobs N] [--logs DIR] [LEVEL...] [-- EXTRA ARGS...]
# Defaults: build-asan/app/ironshift, 216000 frames, seed 1, 3 levels at a time, every level.
# One line per level, then a summary; logs in soak-logs/ (kept when a level fails).
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=$root/build-asan/app/ironshift frames=216000 seed=1 jobs=3 logs=$root/soak-logs
levels=() extra=()
while [[ $# -gt 0 ]]; do
    case "$1" in
    --exe) exe=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --logs) logs=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    -*) echo "soak: unknown option $1" >&2; exit 2 ;;
    *) levels+=("$1"); shift ;;
    esac
done
[[ -x "$exe" ]] || { echo "soak: no executable at $exe (build it: see docs/determinism.md)" >&2; exit 2; }
if [[ ${#levels[@]} -eq 0 ]]; then
    levels=($(seq 1 15))
fi
mkdir -p "$logs"
minute=3600 # frames in the first minute of play
# Sanitizers stop at the first report; leak checking is on where the machine allows it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

soak_level() {
    local level=$1 log=$logs/level$1.log data
    data=$(mktemp -d "${TMPDIR:-/tmp}/ironshift-soak-XXXXXX")
    local start=$SECONDS
    "$exe" --headless --data-dir "$data" --scene 4 --level "$level" --bot "$seed" --frames "$frames" \
        --memory-every "$minute" "${extra[@]}" >"$log" 2>&1
    local code=$? took=$((SECONDS - start))
    rm -rf "$data"
    local reports base most least
    reports=$(grep -cE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log")
    base=$(sed -n "s/^ironshift: memory at frame $minute: heap \([0-9]*\) bytes.*/\1/p" "$log")
    read -r least most < <(awk -v m="$minute" '/^ironshift: memory at frame/ {
            f = $5; sub(":", "", f); if (f + 0 < m + 0) next
            h = $7; if (lo == "" || h < lo) lo = h; if (h > hi) hi = h }
        END { print lo, hi }' "$log")
    local resident errors verdict=ok
    resident=$(tail -n 50 "$log" | sed -n 's/^ironshift: memory at frame .* resident \([0-9]*\) bytes/\1/p' | tail -1)
    errors=$(grep -c "^ironshift: error:" "$log")
    [[ $code -eq 0 ]] || verdict="exit $code"
    [[ $reports -eq 0 ]] || verdict="$reports sanitizer reports"
    if [[ -z "$base" ]]; then
        verdict="no memory figures"
    elif ((most - base > 1048576 || base - least > 1048576)); then
        verdict="heap moved by more than 1 MB"
    fi
    printf 'level %2d: %s; %d frames in %d s; heap at 1 min %d bytes, after it %d..%d (%+d); resident %d MB; %d game errors logged\n' \
        "$level" "$verdict" "$frames" "$took" "${base:-0}" "${least:-0}" "${most:-0}" "$(( ${most:-0} - ${base:-0} ))" \
        "$(( ${resident:-0} / 1048576 ))" "$errors"
    [[ $verdict == ok ]]
}

failed=0
running=0
results=$(mktemp)
for level in "${levels[@]}"; do
    { soak_level "$level" || echo "FAILED $level"; } >>"$results" &
    ((++running >= jobs)) && { wait -n; ((running--)); }
done
wait
sort -k2,2n "$results" | grep -v '^FAILED'
failed=$(grep -c '^FAILED' "$results")
rm -f "$results"
echo "soak: ${#levels[@]} levels, $frames frames each (seed $seed), $failed failed; logs in $logs"
[[ $failed -eq 0 ]]
