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
cd "$out" || exit 2

# 24-bit colour: xvfb-run's default 8-bit screen has no OpenGL visual.
xvfb-run -a -s "-screen 0 1600x1000x24 +extension GLX +render -noreset" \
    "$exe" --headless --data-dir "$out/data" --report "$out/report.json" --script "$here/screens.txt" \
    >"$out/stdout" 2>"$out/stderr"
code=$?
if [[ $code -ne 0 ]]; then
    echo "display: the screens script ended with exit code $code" >&2
    cat "$out/stdout" "$out/stderr" >&2
    exit 1
fi
if grep -q "screenshot needs a display" "$out/stdout"; then
    echo "display: no window opened under xvfb:" >&2
    cat "$out/stdout" >&2
    exit 1
fi

# Each picture, and where its texts (or its world) must show, as fractions from the top-left.
status=0
check_one() {
    "$check" "$out/$1" 1280 720 "${@:2}" || status=1
}
check_one splash.png  0.25,0.22,0.75,0.50 0.30,0.66,0.70,0.82   # title, tap to play
check_one menu.png    0.30,0.05,0.70,0.25 0.25,0.55,0.75,0.85   # title, menu buttons
check_one levels.png  0.30,0.02,0.70,0.20 0.15,0.20,0.85,0.66   # title, level buttons
check_one truck.png   0.40,0.35,0.60,0.80 0.00,0.00,1.00,0.30   # the truck, the sky's gradient
check_one robot.png   0.40,0.30,0.60,0.80 0.00,0.00,1.00,0.30   # the robot, the sky's gradient
# Every level: the world ahead, where the level's objects stand, and the player's form and
# the road under the chase camera; the objective line on the HUD from level 2 on (level 1's
# tutorial counts none of a kind).
for n in $(seq -w 1 15); do
    hud=""
    [[ $n != 01 ]] && hud="0.02,0.13,0.26,0.21"
    check_one "level$n.png" 0.25,0.28,0.75,0.42 0.35,0.42,0.65,0.80 $hud   # objects ahead, player, objective line
done
# No two levels look the same.
for a in $(seq -w 1 15); do
    for b in $(seq -w $((10#$a + 1)) 15); do
        [[ ${#b} -eq 1 ]] && b=0$b
        if cmp -s "$out/level$a.png" "$out/level$b.png"; then
            echo "display: level$a.png and level$b.png are the same picture" >&2
            status=1
        fi
    done
done
# The truck and the robot must not be the same picture.
if cmp -s "$out/truck.png" "$out/robot.png"; then
    echo "display: truck.png and robot.png are the same picture" >&2
    status=1
fi
exit $status
