#!/usr/bin/env bash
# The main job on the virtual device: builds the suite, starts tobrine-emu on a
# pseudo-terminal, then packs the demo manifest into a project file, writes it into the
# device, verifies it, reads it back and lists what came back.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j "$(nproc)" --target tobrine-cli tobrine-emu

work=$(mktemp -d)
export TOBRINE_SETTINGS="$work/settings.conf"
cli=build/src/cli/tobrine-cli
build/src/emu/tobrine-emu --flash 4M --state "$work/flash.bin" >"$work/emu.out" 2>"$work/emu.err" &
emu=$!
trap 'kill $emu 2>/dev/null; wait $emu 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -s "$work/emu.out" ]] && break; sleep 0.1; done
port=$(head -n 1 "$work/emu.out")
echo "virtual device on $port"

set -x
$cli info --port "$port"
$cli pack demo/manifest.toml -o "$work/demo.pprj" --port "$port"
$cli write "$work/demo.pprj" --port "$port"
$cli verify "$work/demo.pprj" --port "$port"
$cli read --port "$port" -o "$work/readback.pprj"
$cli show "$work/readback.pprj" --flash 4M
cmp "$work/demo.pprj" "$work/readback.pprj"
set +x
echo "demo: the project file read back equals the one written"
