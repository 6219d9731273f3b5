#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The layers are the
# folders of src/ in the order src/CMakeLists.txt adds them (tobrine_add_layers), lowest first;
# a file's layer is the first folder of its path below src/, an included header's the first
# folder of its include path.
#
# Usage: scripts/check-layers.sh [source root, default src]
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-src}

read -r -a layers < <(sed -n 's/^tobrine_add_layers(\(.*\))$/\1/p' "$root/CMakeLists.txt")
((${#layers[@]})) || { echo "check-layers: no tobrine_add_layers(...) in $root/CMakeLists.txt" >&2; exit 2; }
declare -A rank=()
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

status=0
while IFS= read -r -d '' file; do
    own=${file#"$root"/}
    own=${own%%/*}
    [[ -n ${rank[$own]:-} ]] || continue
    while IFS=: read -r line header; do
        layer=${header%%/*}
        [[ -n ${rank[$layer]:-} ]] || continue
        if ((rank[$layer] > rank[$own])); then
            echo "$file:$line: $own includes $header from the higher layer $layer"
            status=1
        fi
    done < <(grep -noE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' "$file" |
        sed -E 's/^([0-9]+):.*"([^"]+)"/\1:\2/')
done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.l' -o -name '*.y' \) -print0)
((status == 0)) && echo "check-layers: every include points down or sideways (${layers[*]})"
exit $status
