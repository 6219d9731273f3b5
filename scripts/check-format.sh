#!/usr/bin/env bash
# Fails when a C++ source is not laid out as the committed .clang-format says; names each one.
# Usage: scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
find src tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 clang-format --dry-run -Werror
echo "check-format: every source follows .clang-format"
