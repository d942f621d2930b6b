#!/usr/bin/env bash
# A profile holding bytes that are not UTF-8 is set aside, its message keeps to valid UTF-8
# (the bytes written as \xNN) and the run goes on to write its report.
#   profile_not_utf8.sh --exe PATH SCRIPT
set -uo pipefail

[[ "${1:-}" == "--exe" ]] || { echo "profile_not_utf8: --exe PATH SCRIPT" >&2; exit 2; }
exe=$2 script=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ironshift-profile-XXXXXX")
mkdir -p "$tmp/data"
printf '{"Coins": 5, "Level\xff\xfe": 2}' >"$tmp/data/settings.json"
"$exe" --headless --data-dir "$tmp/data" --report "$tmp/report.json" --script "$script" >"$tmp/stdout" 2>"$tmp/stderr"
code=$?

problems=()
[[ "$code" == 0 ]] || problems+=("exit code $code, expected 0")
[[ -s "$tmp/report.json" ]] || problems+=("no report written")
for file in stdout stderr report.json; do
    [[ -f "$tmp/$file" ]] && ! iconv -f UTF-8 -t UTF-8 "$tmp/$file" >/dev/null 2>&1 &&
        problems+=("$file is not valid UTF-8")
done
grep -qF 'ill-formed UTF-8' "$tmp/report.json" || problems+=("the report lacks the profile's message")
grep -qF '\\xFF' "$tmp/report.json" || problems+=("the report does not show the bad byte as \\xFF")
ls "$tmp/data" | grep -q '^settings.json.corrupt-' || problems+=("the profile was not set aside")

if [[ ${#problems[@]} -gt 0 ]]; then
    echo "--- stdout"; cat "$tmp/stdout"
    echo "--- stderr"; cat "$tmp/stderr"
    printf 'profile_not_utf8: %s\n' "${problems[@]}"
    echo "profile_not_utf8: kept $tmp"
    exit 1
fi
rm -rf "$tmp"
