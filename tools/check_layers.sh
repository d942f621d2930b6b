#!/usr/bin/env bash
# Keeps includes pointing down the layers: app -> game -> packages -> engine -> libraries.
#   engine/    may not include packages/, game/ or app/, nor reach across with ../
#   packages/  may not include game/ or app/
#   game/      may not include app/
#   game/ and packages/ may not include the engine's third-party libraries
#   (physics, navigation, SDL, GL) directly; they go through engine/.
# Usage: tools/check_layers.sh [ROOT]   (ROOT defaults to the repository root)
set -euo pipefail

root=${1:-"$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"}
if [[ ! -d "$root" ]]; then
    echo "layers: no such directory: $root" >&2
    exit 2
fi
cd "$root"

dirs=()
for d in app game packages engine; do
    [[ -d "$d" ]] && dirs+=("$d")
done

files=0
if [[ ${#dirs[@]} -gt 0 ]]; then
    files=$(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) | wc -l)
fi

violations=""
if [[ $files -gt 0 ]]; then
    violations=$(
        find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) -print0 |
            { xargs -0 -r grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' || true; } |
            awk '
            {
                # grep -nH gives path:line:text
                p1 = index($0, ":"); file = substr($0, 1, p1 - 1); rest = substr($0, p1 + 1)
                p2 = index(rest, ":"); line = substr(rest, 1, p2 - 1); text = substr(rest, p2 + 1)
                if (!match(text, /[<"][^>"]*[>"]/)) next
                target = substr(text, RSTART + 1, RLENGTH - 2)
                layer = file; sub(/\/.*/, "", layer)
                why = ""
                if (layer == "engine") {
                    if (target ~ /^(packages|game|app)\//) why = "engine includes a higher layer"
                    else if (target ~ /(^|\/)\.\.\//) why = "engine include uses ../"
                } else if (layer == "packages") {
                    if (target ~ /^(game|app)\//) why = "packages include a higher layer"
                } else if (layer == "game") {
                    if (target ~ /^app\//) why = "game includes app"
                }
                # Our own headers are named from the repo root; anything else is a library.
                own = target ~ /^(app|game|packages|engine)\//
                if (why == "" && !own && (layer == "game" || layer == "packages")) {
                    if (target ~ /(^|\/)(Bullet|bt[A-Z]|LinearMath\/|Detour|Recast|DebugUtils\/|SDL|epoxy\/|GL\/|GLES[0-9]*\/|KHR\/)/)
                        why = layer " includes an engine-level library directly (use engine/)"
                }
                if (why != "") printf "%s:%s: %s: %s\n", file, line, why, target
            }' |
            sort -t: -k1,1 -k2,2n
    )
fi

if [[ -n "$violations" ]]; then
    echo "$violations"
    echo "layers: $(printf '%s\n' "$violations" | wc -l) violation(s) in $files files"
    exit 1
fi
echo "layers: ok ($files files)"
