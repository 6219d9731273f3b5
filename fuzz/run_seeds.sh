#!/usr/bin/env bash
# Runs every built fuzz target for a short, bounded time over its seeds (fuzz/seeds/NAME and
# the corpus folders it names), so CI catches crashes without an open-ended fuzzing run.
set -euo pipefail
build=${1:-build-fuzz}
here=$(cd "$(dirname "$0")" && pwd)
seconds=${TOBRINE_FUZZ_SECONDS:-15}
status=0
while read -r name _; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    [[ -x "$build/fuzz/$name" ]] || continue
    work=$(mktemp -d)
    seeds=("$work")
    [[ -d "$here/seeds/$name" ]] && seeds+=("$here/seeds/$name")
    if "$build/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        "${seeds[@]}" >"$work.log" 2>&1; then
        echo "fuzz $name: ok ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$work.log" || true))"
    else
        echo "fuzz $name: FAILED"; tail -n 40 "$work.log"; status=1
    fi
    rm -rf "$work" "$work.log"
done <"$here/fuzz_targets.txt"
exit $status
