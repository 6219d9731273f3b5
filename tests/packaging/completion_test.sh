#!/usr/bin/env bash
# Runs the bash completion of tobrine-cli against the built program.
#   completion_test.sh COMPLETION_FILE PROGRAM
set -u
# shellcheck source=/dev/null
source "$1"
program=$2
failures=0

# complete WORD... : the offers for the last word.
complete_words() {
    COMP_WORDS=("$program" "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _tobrine_cli
    printf '%s\n' "${COMPREPLY[@]}"
}

expect() { # description, expected offer, words...
    local what=$1 offer=$2
    shift 2
    if ! complete_words "$@" | grep -qx -- "$offer"; then
        echo "FAIL: $what: '$offer' not offered for '$*'; got: $(complete_words "$@" | tr '\n' ' ')"
        failures=$((failures + 1))
    fi
}

expect "a subcommand" convert con
expect "every subcommand from an empty word" firmware ""
expect "the program's options" --version --ver
expect "a subcommand's options" --family convert --fam
expect "a subcommand's short option" -o convert -
expect "a path after the subcommand" "$1" convert "$1"

((failures == 0)) && echo "completion: all offers present"
exit $((failures != 0))
