#!/usr/bin/env bash
# Rewrites the expected outputs in tests/data/golden from what the code produces now: the whole
# outputs of our own fixtures (tests/data/golden/custom) and the length, SHA-256 and chunk
# digests of every shared corpus file's output (tests/data/golden/corpus.tsv).
#
# Run it only after an intended change of an output, then read `git diff tests/data/golden`
# before committing: every changed file or row is an output that changed.
#
# Usage: scripts/regenerate-golden.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" -j 2 --target golden_tests >/dev/null

program=$(find "$build" -type f -name golden_tests -perm -u+x | head -n 1)
if [[ ! -d ../shared/corpus ]]; then
    echo "regenerate-golden: no ../shared/corpus; only our own fixtures are rewritten" >&2
fi
# One process, tests in order: the corpus table is rewritten row by row.
TOBRINE_REGENERATE_GOLDEN=1 "$program" --gtest_brief=1 >/dev/null
# The new expectations must now pass as they are.
"$program" --gtest_brief=1
git status --short -- tests/data/golden
