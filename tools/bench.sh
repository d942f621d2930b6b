#!/bin/sh
# The performance figures of docs/performance.md, in one command, on one pinned core:
#   the arena table, every level's frame, the gameplay scene's load, and (with --micro) the
#   Google Benchmark suite; with --window (a display, or xvfb-run) the windowed frame and the
#   draw counts of the busiest level and the arena at 1280x720, and the splash's start.
# Usage: tools/bench.sh [--micro] [--window] [--core N] [--frames F]
set -eu
cd "$(dirname "$0")/.."
build=${IRONSHIFT_BUILD_DIR:-build}
core=2
frames=600
micro=0
window=0
while [ $# -gt 0 ]; do
    case "$1" in
    --micro) micro=1 ;;
    --window) window=1 ;;
    --core) core=$2; shift ;;
    --frames) frames=$2; shift ;;
    *) echo "tools/bench.sh: unknown flag '$1'" >&2; exit 2 ;;
    esac
    shift
done
if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
ninja -C "$build" ironshift ironshift_bench >/dev/null
exe=$build/app/ironshift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pin="taskset -c $core"

echo "== arena: one core ($core), headless, $frames frames at 60 Hz"
arena() {
    $pin "$exe" --headless --data-dir "$tmp/data" --bench arena --soldiers "$1" --turrets "$2" --boxes "$3" \
        --frames "$frames" | sed -n '1,3p'
}
for config in "100 20 200" "500 100 200" "1000 100 500"; do
    arena $config
done
echo "== arena: growth with soldiers (turrets 100, boxes 200)"
for n in 100 250 500 1000; do
    arena "$n" 100 200 | head -1
done
echo "== arena: growth with turrets and boxes (soldiers 100)"
for config in "100 20 200" "100 50 200" "100 100 200" "100 20 500" "100 20 1000"; do
    arena $config | head -1
done

echo "== levels: frame after the instruction panel, headless (ms: mean median p99 max; heap allocations a frame)"
levels=$(grep -c '"LevelObject"' content/scenes/GamePlay.json)
# The windowed run takes the level whose headless frame measured dearest (by the median: a
# busy machine's stalls land in the mean).
busiest=1
busiest_ms=0
i=1
while [ "$i" -le "$levels" ]; do
    out=$($pin "$exe" --headless --data-dir "$tmp/level$i" --scene 4 --level "$i" \
        --script bench/level_frames.txt --profile "$tmp/level$i.csv")
    load=$(echo "$out" | sed -n 's/^profile: scene 4 loaded in \([0-9.]*\) ms.*/\1/p')
    # Frames after the click, by frame time: the columns are frame,total_ms,... and allocations.
    awk -F, 'NR == 1 { for (c = 1; c <= NF; ++c) if ($c == "allocations") a = c }
             NR > 1 && $1 > 305 { print $2, $a }' "$tmp/level$i.csv" | sort -g >"$tmp/sorted"
    awk -v level="$i" -v load="$load" -v n="$(wc -l <"$tmp/sorted")" '
        { s += $1; al += $2; if (NR == int((n + 1) / 2)) med = $1; if (NR == int(n * 0.99 + 0.999)) p99 = $1; max = $1 }
        END { printf "level %2d: mean %.4f median %.4f p99 %.4f max %.4f ms, %.2f allocations a frame, scene load %s ms\n",
                     level, s / n, med, p99, max, al / n, load }' "$tmp/sorted" | tee "$tmp/line"
    median=$(sed -n 's/.* median \([0-9.]*\) .*/\1/p' "$tmp/line")
    if awk -v a="$median" -v b="$busiest_ms" 'BEGIN { exit !(a > b) }'; then
        busiest=$i
        busiest_ms=$median
    fi
    i=$((i + 1))
done

if [ "$window" = 1 ]; then
    run() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x720x24" "$@"; fi; }
    echo "== windowed 1280x720 (Mesa's renderer where there is no graphics card)"
    busiest=${IRONSHIFT_BUSIEST_LEVEL:-$busiest}
    echo "(level $busiest: the dearest headless frame above, or IRONSHIFT_BUSIEST_LEVEL)"
    run "$exe" --data-dir "$tmp/window" --scene 4 --level "$busiest" --frames 600 --fps-report \
        --profile "$tmp/window.csv" | grep -E "fps report|draw_calls|state_changes|triangles|ms a frame"
    run "$exe" --data-dir "$tmp/window" --bench arena --soldiers 100 --turrets 20 --boxes 200 --frames 300 \
        --profile "$tmp/arena-window.csv" | grep -E "^arena soldiers|draw_calls|state_changes|triangles"
    echo "== the splash in a window, five starts (from the start to the first present)"
    for start in 1 2 3 4 5; do
        run "$exe" --data-dir "$tmp/splash" --frames 2 --profile "$tmp/splash.csv" |
            grep -E "first frame was shown|start-up ms"
    done
fi

if [ "$micro" = 1 ]; then
    echo "== micro benchmarks"
    $pin "$build/bench/ironshift_bench"
fi
