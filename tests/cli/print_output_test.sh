# What info, systems and --help print: names and texts in UTF-8 in
# info's JSON, and a standard output that cannot be written said and
# exit 1, never a silent success.
. "$(dirname "$0")/common.sh"

# A UTF-8 name and label go through as they are; a name that is not UTF-8
# (an 8-bit code page) has each such byte as \u00XX, and the document is
# valid UTF-8 either way.
printf '2 1\r\n"Точка" 20 10 0.00 870 350 0.00 1\r\n' >карта.rsf
cp карта.rsf $'\xe0\xff.rsf'
for name in карта.rsf $'\xe0\xff.rsf'; do
    "$KETROVA" info "$name" --json >info.json 2>err.txt || fail "info $name: $(cat err.txt)"
    python3 - info.json "$name" <<'PY' || fail "info --json of $name: $(cat info.json)"
import json, os, sys
doc = json.loads(open(sys.argv[1], "rb").read().decode("utf-8", "strict"))
name = os.fsencode(sys.argv[2])
assert doc["file"] == name.decode("latin-1" if name.startswith(b"\xe0") else "utf-8"), doc["file"]
assert doc["points"][0]["label"] == "Точка", doc["points"]
PY
done
grep -qF '"file": "\u00e0\u00ff.rsf"' info.json || fail "the bytes of a name that is not UTF-8: $(cat info.json)"

# A full disk and a closed standard output, for each of them.
expected_full="ketrova: standard output: cannot write: No space left on device"
expected_closed="ketrova: standard output: cannot write: Bad file descriptor"
for command in "info карта.rsf" "info карта.rsf --json" "systems utm" "--help"; do
    read -ra words <<<"$command"
    if [ -w /dev/full ]; then
        "$KETROVA" "${words[@]}" >/dev/full 2>err.txt
        status=$?
        [ "$status" -eq 1 ] && grep -qxF "$expected_full" err.txt ||
            fail "ketrova $command >/dev/full: status $status, $(cat err.txt)"
    fi
    "$KETROVA" "${words[@]}" >&- 2>err.txt
    status=$?
    [ "$status" -eq 1 ] && grep -qxF "$expected_closed" err.txt ||
        fail "ketrova $command >&-: status $status, $(cat err.txt)"
    "$KETROVA" "${words[@]}" >out.txt 2>err.txt || fail "ketrova $command: $(cat err.txt)"
    [ -s out.txt ] && [ ! -s err.txt ] || fail "ketrova $command printed nothing, or on stderr"
done

finish
