#!/usr/bin/env bash
# The level bots play as a player would: no script command that writes the game's state or
# calls into it (set, call, teleport, load) in any of them, none that plays another file (a
# bot is its own input, whole), and one bot for every level.
#   bots_input_only.sh DIR COUNT
set -uo pipefail
dir=$1 count=$2
status=0
for n in $(seq -w 1 "$count"); do
    [[ ${#n} -eq 1 ]] && n=0$n
    [[ -f "$dir/$n.txt" ]] || { echo "bots: no bot for level $n ($dir/$n.txt)"; status=1; }
done
if grep -nE '^[[:space:]]*(set|call|teleport|load|play)([[:space:]]|$)' "$dir"/*.txt; then
    echo "bots: the lines above are not input"
    status=1
fi
exit $status
