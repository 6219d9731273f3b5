#!/usr/bin/env bash
# Pictures of the real main window for the README: builds the window and tobrine-emu, then
# drives the window under Xvfb (connected with projects of several families, the option panes
# of three families, help and About), then the data view and its compare view, and saves the
# PNGs in docs/screenshots/; then the whole screen with the window on it, at 1024x768 and at
# 1920x1080 with 200 % scaling.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TOBRINE_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOBRINE_BUILD_GUI=ON >/dev/null
cmake --build "$build" -j 2 --target window_screenshots tobrine-emu
mkdir -p docs/screenshots
# A fixed style and font size, so the pictures change only when the window does.
QT_STYLE_OVERRIDE=Fusion QT_FONT_DPI=96 \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/tests/app/qt/window_screenshots" docs/screenshots demo

# The data view and the compare view, on the first project of the demo's manifest.
cmake --build "$build" -j 2 --target data_view_screenshots tobrine-cli
demo_pprj=$(mktemp --suffix=.pprj)
trap 'rm -f "$demo_pprj"' EXIT
"$build/src/cli/tobrine-cli" pack demo/manifest.toml -o "$demo_pprj" --flash 4M --yes >/dev/null
QT_STYLE_OVERRIDE=Fusion QT_FONT_DPI=96 \
    xvfb-run -a -s "-screen 0 1600x1024x24" \
    "$build/tests/dataview/qt/data_view_screenshots" docs/screenshots "$demo_pprj"

# The whole window must fit a 1024x768 screen at 100 % and a 1920x1080 one at 200 %.
QT_STYLE_OVERRIDE=Fusion QT_FONT_DPI=96 \
    xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/tests/app/qt/window_screenshots" docs/screenshots demo screen-1024x768.png
QT_STYLE_OVERRIDE=Fusion QT_FONT_DPI=96 QT_SCALE_FACTOR=2 \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$build/tests/app/qt/window_screenshots" docs/screenshots demo screen-1920x1080-200.png
