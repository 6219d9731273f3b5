#!/usr/bin/env bash
# Builds the suite and runs the main job against the virtual device.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
echo "demo: the command-line program and the virtual device are not built yet"
