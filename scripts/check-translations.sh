#!/usr/bin/env bash
# Fails when a translation in translations/*.ts is not complete: it runs lupdate over the
# sources into a temporary copy of each .ts file and names every entry that is unfinished, that
# the sources no longer hold (obsolete or vanished), or that is new (a window text without a
# translation). --update writes lupdate's result into the .ts files themselves instead, for
# translators; the check then lists what is left to do.
#
# Usage: scripts/check-translations.sh [--update]
set -euo pipefail
cd "$(dirname "$0")/.."

lupdate=${LUPDATE:-}
if [[ -z $lupdate ]]; then
    for candidate in /usr/lib/qt6/bin/lupdate "$(command -v lupdate6 || true)" "$(command -v lupdate || true)"; do
        [[ -n $candidate && -x $candidate ]] && { lupdate=$candidate; break; }
    done
fi
[[ -n $lupdate ]] || { echo "check-translations: lupdate not found (Debian: qt6-l10n-tools)" >&2; exit 2; }

# The logic's own spellings of translate() and QT_TRANSLATE_NOOP (common/translate.h).
options=(-silent -locations none -no-ui-lines
    -tr-function-alias translate+=translatePattern,QT_TRANSLATE_NOOP+=TOBRINE_TRANSLATE_NOOP
    -extensions cpp,h)

shopt -s nullglob
files=(translations/*.ts)
((${#files[@]})) || { echo "check-translations: no translations/*.ts" >&2; exit 2; }

if [[ ${1:-} == --update ]]; then
    for ts in "${files[@]}"; do "$lupdate" "${options[@]}" src -ts "$ts"; done
    shift
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "${files[@]}"; do
    copy=$work/$(basename "$ts")
    cp "$ts" "$copy"
    "$lupdate" "${options[@]}" src -ts "$copy" >/dev/null
    # New entries come out of lupdate unfinished, like the ones nobody translated yet.
    python3 - "$ts" "$copy" <<'PY' || status=1
import sys
import xml.etree.ElementTree as tree

name, copy = sys.argv[1], sys.argv[2]
problems = []
for context in tree.parse(copy).getroot().iter("context"):
    context_name = context.findtext("name")
    for message in context.iter("message"):
        kind = message.find("translation").get("type")
        if kind in ("unfinished", "obsolete", "vanished"):
            what = {"unfinished": "unfinished or new", "obsolete": "obsolete",
                    "vanished": "no longer in the sources"}[kind]
            problems.append(f"{name}: {context_name}: {what}: {message.findtext('source')!r}")
for line in problems:
    print(line)
sys.exit(1 if problems else 0)
PY
done
((status == 0)) && echo "check-translations: every entry of ${files[*]} is finished and in use"
exit $status
