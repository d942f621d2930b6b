#!/usr/bin/env bash
# Plays front-end scenarios as launches of the game on one device: every run gets the same
# fresh data directory, in order, each checked by run_scenario.sh. After a run, its report
# can be searched with blanks and line breaks taken out of both sides, so an ordered list
# (events, ad calls) can be matched as one text.
#   frontend_runs.sh --exe PATH [--arg ARG]... --run SCRIPT [--has TEXT]... [--run SCRIPT ...]
#     --arg ARG   passed to every run (e.g. --arg --platform --arg android)
#     --run FILE  the next launch; --has TEXT checks that launch's report
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
exe="" extra=() scripts=() checks=()
while [[ $# -gt 0 ]]; do
    case "$1" in
    --exe) exe=$2; shift 2 ;;
    --arg) extra+=("$2"); shift 2 ;;
    --run) scripts+=("$2"); checks+=(""); shift 2 ;;
    --has)
        [[ ${#scripts[@]} -gt 0 ]] || { echo "frontend_runs: --has before any --run" >&2; exit 2; }
        checks[${#checks[@]}-1]+="$2"$'\x1f'; shift 2 ;;
    *) echo "frontend_runs: unknown option $1" >&2; exit 2 ;;
    esac
done
if [[ -z "$exe" || ${#scripts[@]} -eq 0 ]]; then
    echo "frontend_runs: --exe and at least one --run are required" >&2
    exit 2
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ironshift-frontend-XXXXXX")
for i in "${!scripts[@]}"; do
    report="$tmp/report-$((i + 1)).json"
    if ! "$here/run_scenario.sh" --exe "$exe" --expect 0 --script "${scripts[$i]}" -- \
        --data-dir "$tmp/data" --report "$report" "${extra[@]}"; then
        echo "frontend_runs: launch $((i + 1)) (${scripts[$i]}) failed; kept $tmp"
        exit 1
    fi
    flat=$(tr -d ' \n' <"$report")
    IFS=$'\x1f' read -r -d '' -a wanted <<<"${checks[$i]}"
    for text in "${wanted[@]}"; do
        [[ -z "${text//[$'\n']/}" ]] && continue
        if [[ "$flat" != *"$(tr -d ' \n' <<<"$text")"* ]]; then
            echo "frontend_runs: the report of launch $((i + 1)) (${scripts[$i]}) lacks: $text"
            echo "frontend_runs: kept $tmp"
            exit 1
        fi
    done
done
rm -rf "$tmp"
exit 0
