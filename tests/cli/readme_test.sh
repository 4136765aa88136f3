#!/usr/bin/env bash
# Every command of the README's example table works as printed, in samples/
# as a fresh clone has it, with nothing on stderr; and each one is a sample
# that samples/conversions.sh checks byte for byte. The README's other
# examples (the blocks marked as run here) work the same way, each in a
# fresh copy of samples/, and make the files their "# A -> B" notes name.
. "$(dirname "$0")/common.sh"
: "${SOURCE_ROOT:?}"

cp -r "$SOURCE_ROOT/samples" clone
mkdir bin && ln -s "$KETROVA" bin/ketrova
commands=$(sed -n 's/^|.*| `\(ketrova convert [^`]*\)` |$/\1/p' "$SOURCE_ROOT/README.md")
[ -n "$commands" ] || fail "no example command found in the README"
while read -r command; do
    (cd clone && PATH="$work/bin:$PATH" eval "$command") >out.txt 2>err.txt ||
        fail "README: $command: status $? ($(cat err.txt))"
    # A batch closes with its summary; nothing else is printed.
    grep -vE '^ketrova: [0-9]+ converted, 0 failed$' err.txt >noise.txt
    [ ! -s out.txt ] && [ ! -s noise.txt ] || fail "README: $command: printed $(cat out.txt err.txt)"
    # The same source and options as a line of conversions.sh.
    eval "set -- ${command#ketrova convert }"
    source=$1 destination=${2##*/}
    shift 2
    grep -qE "^sample +[^ ]+ +$source +[^ ]*\\.${destination##*.}( |\$)" \
        "$SOURCE_ROOT/samples/conversions.sh" ||
        fail "README: $command: no line of samples/conversions.sh converts $source so"
done <<<"$commands"

# The marked blocks, one file each: block.1, block.2, ...
awk -v dir="$work" '/<!-- run by tests\/cli\/readme_test.sh/ { marked = 1; next }
    marked && /^```sh$/ { inside = 1; n++; next }
    inside && /^```$/ { inside = 0; marked = 0; next }
    inside { print > (dir "/block." n) }' "$SOURCE_ROOT/README.md"
[ -e block.3 ] || fail "the README's batch, reprojection and parallel examples are not marked"
for block in block.*; do
    rm -rf copy && cp -r "$SOURCE_ROOT/samples" copy
    (cd copy && PATH="$work/bin:$PATH" bash -e "$work/$block") >out.txt 2>err.txt ||
        fail "README: $(head -n 1 "$block"): status $? ($(cat err.txt))"
    grep -vE '^ketrova: [0-9]+ converted, 0 failed$' err.txt >noise.txt
    [ ! -s out.txt ] && [ ! -s noise.txt ] ||
        fail "README: $(head -n 1 "$block"): printed $(cat out.txt err.txt)"
    while read -r made; do
        [ -s "copy/$made" ] || fail "README: $(head -n 1 "$block"): made no $made"
    done < <(sed -n 's/.*# .* -> \([^ ]*\)$/\1/p' "$block")
done

finish
