#!/usr/bin/env bash
# ketrova info on scene sources: each scene's footprint, in text and JSON,
# read through a scratch file of the private temporary folder that is gone
# afterwards.
. "$(dirname "$0")/common.sh"

export TMPDIR=$work/tmp
mkdir "$TMPDIR"
"$KETROVA" info "$TEST_DATA/lnd/plain.lnd" >info.txt 2>err.txt || fail "info lnd: $(cat err.txt)"
grep -qxF 'footprint 050101_090507 (longitude latitude): 104.25 52.5, 106.5 52.75, 106.75 51, 104.125 50.875' \
    info.txt || fail "info lnd: $(cat info.txt)"
grep -qxF 'scenes: 050101_090507 12012009_000007' info.txt || fail "info lnd scenes: $(cat info.txt)"
[ -z "$(find "$TMPDIR" -type f ! -name '*.lock')" ] ||
    fail "info left files behind: $(find "$TMPDIR" -type f)"

"$KETROVA" info "$TEST_DATA/l1g/L71002025_02520010722_MTL.L1G" --json >info.json 2>err.txt ||
    fail "info --json l1g: $(cat err.txt)"
python3 - info.json <<'PY' || fail "info --json l1g: $(cat info.json)"
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
[footprint] = doc["footprints"]
assert footprint["label"] == "L71002025_02520010722_MTL.L1G", footprint
assert footprint["ring"][0] == [-53.8914311, 51.2704805] and len(footprint["ring"]) == 4, footprint
PY
"$KETROVA" info "$TEST_DATA/tab/london.tab" --json >tab.json 2>err.txt || fail "info tab: $(cat err.txt)"
python3 -c 'import json,sys; assert json.load(open(sys.argv[1]))["footprints"] == []' tab.json ||
    fail "a TAB has no footprints: $(cat tab.json)"

finish
