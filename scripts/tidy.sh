#!/usr/bin/env bash
# Runs clang-tidy with the checks in .clang-tidy over every source file of src/ listed in a
# build folder's compile_commands.json. Prints the findings and exits non-zero if there are any.
#
# Usage: scripts/tidy.sh [build folder, default build]   (TOBRINE_TIDY_JOBS: parallel runs)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${TOBRINE_TIDY_JOBS:-$(nproc)}

if [[ ! -f "$build/compile_commands.json" ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
# Sources include generated files (the SVF scanner and parser, Qt's moc output): make those,
# and nothing else. A folder of another generator is taken as built already.
if [[ -f "$build/build.ninja" ]]; then
    mapfile -t generated < <(ninja -C "$build" -t targets all |
        sed -n -E 's/^([^:]*(generated\/[^:]*\.(h|cpp)|_autogen)): .*/\1/p')
    if ((${#generated[@]})); then
        ninja -C "$build" "${generated[@]}" >/dev/null
    fi
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -p "$build" -j "$jobs" -quiet "$PWD/src/" >"$log" 2>&1 || status=$?
# Only the findings, not each file's command line or the count of suppressed warnings.
grep -E -A3 '(warning|error):' "$log" | grep -v -E '^clang-tidy|^[0-9]+ warnings? generated' || true
if ((status != 0)); then
    echo "tidy: findings above" >&2
    exit 1
fi
echo "tidy: no findings"
