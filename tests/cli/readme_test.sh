#!/usr/bin/env bash
# Every command of the README's example table works as printed, in samples/
# as a fresh clone has it, with nothing on stderr; and each one is a sample
# that samples/conversions.sh checks byte for byte.
. "$(dirname "$0")/common.sh"
: "${SOURCE_ROOT:?}"

cp -r "$SOURCE_ROOT/samples" clone
mkdir bin && ln -s "$KETROVA" bin/ketrova
commands=$(sed -n 's/^|.*| `\(ketrova convert [^`]*\)` |$/\1/p' "$SOURCE_ROOT/README.md")
[ -n "$commands" ] || fail "no example command found in the README"
while read -r command; do
    (cd clone && PATH="$work/bin:$PATH" eval "$command") >out.txt 2>err.txt ||
        fail "README: $command: status $? ($(cat err.txt))"
    [ ! -s out.txt ] && [ ! -s err.txt ] || fail "README: $command: printed $(cat out.txt err.txt)"
    # The same source and options as a line of conversions.sh.
    eval "set -- ${command#ketrova convert }"
    source=$1 destination=${2##*/}
    shift 2
    grep -qE "^sample +[^ ]+ +$source +[^ ]*\\.${destination##*.}( |\$)" \
        "$SOURCE_ROOT/samples/conversions.sh" ||
        fail "README: $command: no line of samples/conversions.sh converts $source so"
done <<<"$commands"

finish
