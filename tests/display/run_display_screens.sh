#!/usr/bin/env bash
# Plays screens.txt through the real executable on a virtual X display (Mesa's software
# renderer) and checks every screenshot it takes. The pictures stay in OUT for a look.
#   run_display_screens.sh --exe IRONSHIFT --check CHECK_SCREENSHOT --out DIR
# Exit 77 (skipped) when xvfb-run is missing.
set -uo pipefail

exe="" check="" out=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --exe) exe=$2; shift 2 ;;
    --check) check=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "display: unknown option $1" >&2; exit 2 ;;
    esac
done
if [[ -z "$exe" || -z "$check" || -z "$out" ]]; then
    echo "display: --exe, --check and --out are required" >&2
    exit 2
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "display: xvfb-run is not installed (Debian package xvfb); skipping" >&2
    exit 77
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rm -rf "$out"
mkdir -p "$out"

# Every screen at a laptop's 1280x720, a desktop's 1920x1080 and a phone's 19.5:9 (2340x1080),
# each size in its own folder, the three played side by side. 24-bit colour: xvfb-run's
# default 8-bit screen has no OpenGL visual.
# The campaign's level pictures are taken at the first size only (they are many and slow to
# draw in software); the front end and both player forms at every size.
sizes=(1280x720 1920x1080 2340x1080)
for size in "${sizes[@]}"; do
    mkdir -p "$out/$size"
    script="$here/screens.txt"
    if [[ $size != "${sizes[0]}" ]]; then
        script="$out/$size/screens.txt"
        sed '/^# Every level of the campaign/,$d' "$here/screens.txt" >"$script"
    fi
    (cd "$out/$size" && xvfb-run -a -s "-screen 0 2400x1200x24 +extension GLX +render -noreset" \
        "$exe" --headless --window "$size" --data-dir "$out/$size/data" --report "$out/$size/report.json" \
        --script "$script" >"$out/$size/stdout" 2>"$out/$size/stderr"; echo $? >"$out/$size/code") &
    sleep 1 # xvfb-run -a picks a free display number; staggered starts keep them apart
done
wait
for size in "${sizes[@]}"; do
    code=$(cat "$out/$size/code")
    if [[ $code -ne 0 ]]; then
        echo "display: the screens script at $size ended with exit code $code" >&2
        cat "$out/$size/stdout" "$out/$size/stderr" >&2
        exit 1
    fi
    if grep -q "screenshot needs a display" "$out/$size/stdout"; then
        echo "display: no window opened under xvfb at $size:" >&2
        cat "$out/$size/stdout" >&2
        exit 1
    fi
done

# Each picture, and where its texts (or its world) must show, as fractions from the top-left;
# the gameplay screens and the robot selection also must not draw two texts over each other.
status=0
for size in "${sizes[@]}"; do
    w=${size%x*} h=${size#*x}
    check_one() {
        "$check" "$out/$size/$1" "$w" "$h" "${@:2}" || status=1
    }
    check_one splash.png  0.25,0.22,0.75,0.50 0.30,0.66,0.70,0.82   # title, tap to play
    check_one menu.png    0.30,0.05,0.70,0.25 0.25,0.55,0.75,0.85   # title, menu buttons
    check_one levels.png  0.30,0.02,0.70,0.20 0.15,0.20,0.85,0.66   # title, level buttons
    check_one robots.png  --texts 0.30,0.30,0.70,0.90                # the robot on show, its details
    check_one truck.png   --texts 0.40,0.35,0.60,0.80 0.00,0.00,1.00,0.30 # the truck, the sky's gradient
    check_one robot.png   --texts 0.40,0.30,0.60,0.80 0.00,0.00,1.00,0.30 # the robot, the sky's gradient
    # The truck and the robot must not be the same picture.
    if cmp -s "$out/$size/truck.png" "$out/$size/robot.png"; then
        echo "display: truck.png and robot.png at $size are the same picture" >&2
        status=1
    fi
    [[ $size != "${sizes[0]}" ]] && continue
    # Every level: the world ahead, where the level's objects stand, and the player's form and
    # the road under the chase camera; the objective line beside the minimap from level 2 on
    # (level 1's tutorial counts none of a kind); the minimap in the top-left corner.
    for n in $(seq -w 1 15); do
        hud=""
        [[ $n != 01 ]] && hud="0.18,0.045,0.32,0.10"
        check_one "level$n.png" --texts 0.25,0.28,0.75,0.42 0.35,0.42,0.65,0.80 0.03,0.06,0.11,0.25 $hud
    done
    # No two levels look the same.
    for a in $(seq -w 1 15); do
        for b in $(seq -w $((10#$a + 1)) 15); do
            [[ ${#b} -eq 1 ]] && b=0$b
            if cmp -s "$out/$size/level$a.png" "$out/$size/level$b.png"; then
                echo "display: level$a.png and level$b.png at $size are the same picture" >&2
                status=1
            fi
        done
    done
done
exit $status
