#!/usr/bin/env bash
# Screenshots of tobrine-config for the README: the main dialog with an opened I2C configuration
# and the "Configuration Parameter" dialog editing one of its values. Runs the real program under
# Xvfb and drives it with the keyboard.
#   scripts/screenshots-config.sh [build-dir]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
for tool in import:imagemagick xdotool:xdotool; do
    command -v "${tool%%:*}" >/dev/null ||
        { echo "screenshots-config: needs ${tool%%:*} (Debian package ${tool#*:})" >&2; exit 2; }
done
out=docs/screenshots
program="$build/src/config_tool/qt/tobrine-config"
[[ -x $program ]] || cmake --build "$build" --target tobrine-config
mkdir -p "$out"

if [[ -z ${TOBRINE_IN_XVFB:-} ]]; then
    TOBRINE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1400x1000x24" "$0" "$@"
fi

work=$(mktemp -d)
pid=
cleanup() {
    if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# A 24LC64 as an I2C configuration file (version 3, 132 bytes).
python3 - "$work/24lc64.pcfg" <<'PY'
import struct, sys
b = bytearray(132)
struct.pack_into("<HHHBB", b, 0, 3, 0x9013, 132, 2, 3)
b[16:16 + 6] = b"24LC64"
struct.pack_into("<HHHBB", b, 36, 3, 0x9013, 96, 2, 3)
struct.pack_into("<IBBH", b, 52, 8192, 13, 2, 32)
b[60:70] = bytes([0xA, 0xF, 4, 0, 7, 1, 0, 0, 0, 0xFF])
struct.pack_into("<I", b, 70, 400)
for offset, ns in ((78, 600), (86, 1300), (94, 600), (102, 600), (106, 0), (110, 100),
                   (118, 600), (126, 1300)):
    struct.pack_into("<I", b, offset, ns)
b[130] = b[131] = 5
open(sys.argv[1], "wb").write(b)
PY

export QT_QPA_PLATFORM=xcb
# The English pictures, whatever the machine's language.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE
"$program" &
pid=$!

window_named() { # title prefix -> window id, waiting for it to appear
    local id=
    for _ in $(seq 50); do
        id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n1) && [[ -n $id ]] && break
        sleep 0.2
    done
    [[ -n $id ]] || { echo "no window '$1'" >&2; exit 1; }
    echo "$id"
}
keys() { xdotool key --delay 80 "$@"; sleep 0.4; }
shoot() { # window id, file name
    sleep 0.5
    import -window "$1" "$out/$2"
    echo "wrote $out/$2"
}

main=$(window_named "Marrowpine Custom Target Configurator")
xdotool windowfocus --sync "$main"
sleep 0.5
keys Down Tab Down         # FLASH/EEPROM, then I2C
keys alt+o                 # Open: type the file's path into the file dialog
dialog=$(window_named "Open")
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 "$work/24lc64.pcfg"
keys Return
sleep 0.5
xdotool windowfocus --sync "$main"
keys Down Down Down Down Down   # the opened list has the keyboard: go to the I2C control code
shoot "$main" tobrine-config-main.png

keys Return                     # edit that one value
param=$(window_named "Configuration Parameter")
shoot "$param" tobrine-config-parameter.png
keys Escape
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
