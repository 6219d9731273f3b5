#!/usr/bin/env bash
# The German pictures: the main window (disconnected) and the configurator's main dialog, each
# the real program started under Xvfb with a German locale, so that they show what a German
# desktop shows. Look at them for clipped or overlapping text after a translation changes.
#   scripts/screenshots-de.sh [build-dir]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
for tool in import:imagemagick xwininfo:x11-utils; do
    command -v "${tool%%:*}" >/dev/null ||
        { echo "screenshots-de: needs ${tool%%:*} (Debian package ${tool#*:})" >&2; exit 2; }
done
cmake --build "$build" -j 2 --target tobrine tobrine-config
out=docs/screenshots
mkdir -p "$out"

if [[ -z ${TOBRINE_IN_XVFB:-} ]]; then
    TOBRINE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

unset QT_QPA_PLATFORM LANGUAGE
export QT_STYLE_OVERRIDE=Fusion QT_FONT_DPI=96
# A settings file of its own, so the machine's does not change the picture.
settings=$(mktemp)
pid=
cleanup() {
    if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; fi
    rm -f "$settings"
}
trap cleanup EXIT
export TOBRINE_SETTINGS=$settings

shoot() { # program, title prefix, file name
    # Only the program gets the German locale: the machine need not have it installed for Qt.
    LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 "$1" &
    pid=$!
    local id=
    for _ in $(seq 50); do
        id=$(xwininfo -root -tree | grep -E "^ +0x[0-9a-f]+ \"$2" | awk '{print $1}' | head -n1 || true)
        [[ -n $id ]] && break
        sleep 0.2
    done
    [[ -n $id ]] || { echo "no window '$2'" >&2; exit 1; }
    sleep 1
    import -window "$id" "$out/$3"
    echo "wrote $out/$3"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
}

shoot "$build/src/app/qt/tobrine" "(Tarvelon|Tobrine)" main_de.png
shoot "$build/src/config_tool/qt/tobrine-config" "Marrowpine Konfigurator" tobrine-config-main_de.png
