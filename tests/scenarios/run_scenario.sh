#!/usr/bin/env bash
# Plays one scenario through the real executable with a fresh data directory and checks
# the outcome. Keeps the temp directory (report, output) when the check fails.
#   run_scenario.sh --exe PATH --expect CODE [--script FILE] [--report-has TEXT]...
#                   [--stdout-has TEXT]... [--stderr-line TEXT] [-- EXTRA ARGS...]
# --stderr-line TEXT: stderr must be exactly one line, containing TEXT (bad input).
set -uo pipefail

exe="" expect="" script=""
report_has=() stdout_has=() stderr_line=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --exe) exe=$2; shift 2 ;;
    --expect) expect=$2; shift 2 ;;
    --script) script=$2; shift 2 ;;
    --report-has) report_has+=("$2"); shift 2 ;;
    --stdout-has) stdout_has+=("$2"); shift 2 ;;
    --stderr-line) stderr_line=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "run_scenario: unknown option $1" >&2; exit 2 ;;
    esac
done
if [[ -z "$exe" || -z "$expect" ]]; then
    echo "run_scenario: --exe and --expect are required" >&2
    exit 2
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ironshift-scenario-XXXXXX")
args=(--headless --data-dir "$tmp/data" --report "$tmp/report.json")
[[ -n "$script" ]] && args+=(--script "$script")
"$exe" "${args[@]}" "$@" >"$tmp/stdout" 2>"$tmp/stderr"
code=$?

problems=()
[[ "$code" == "$expect" ]] || problems+=("exit code $code, expected $expect")
for text in "${report_has[@]}"; do
    if [[ ! -f "$tmp/report.json" ]]; then
        problems+=("no report written")
        break
    fi
    grep -qF -- "$text" "$tmp/report.json" || problems+=("the report lacks: $text")
done
for text in "${stdout_has[@]}"; do
    grep -qF -- "$text" "$tmp/stdout" || problems+=("stdout lacks: $text")
done
if [[ -n "$stderr_line" ]]; then
    lines=$(wc -l <"$tmp/stderr")
    [[ "$lines" -eq 1 ]] || problems+=("stderr has $lines lines, expected one")
    grep -qF -- "$stderr_line" "$tmp/stderr" || problems+=("stderr lacks: $stderr_line")
fi

if [[ ${#problems[@]} -gt 0 ]]; then
    echo "--- stdout"; cat "$tmp/stdout"
    echo "--- stderr"; cat "$tmp/stderr"
    printf 'run_scenario: %s\n' "${problems[@]}"
    echo "run_scenario: kept $tmp"
    exit 1
fi
cat "$tmp/stdout"
rm -rf "$tmp"
exit 0
