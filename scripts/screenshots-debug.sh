#!/usr/bin/env bash
# Draws the debug console on a virtual X display and saves docs/screenshots/debug-console.png.
# Needs a configured build directory (default: build); builds only the screenshot program.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target debug_console_screenshot >/dev/null
mkdir -p docs/screenshots
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/tests/debug/qt/debug_console_screenshot" docs/screenshots/debug-console.png
echo "docs/screenshots/debug-console.png"
