#!/usr/bin/env bash
# An interrupted batch (Ctrl-C, SIGTERM) finishes the files in hand,
# converts no more, leaves no part file and sums up what it left, with the
# shell's status for an interrupt, 130.
. "$(dirname "$0")/common.sh"

mkdir in
for i in $(seq 1 20000); do cp "$TEST_DATA/tab/sheet_4pt.tab" "in/s$i.tab"; done
for signal in INT TERM; do
    rm -rf out
    "$KETROVA" convert in/s1.tab out/s1.tic --batch-dir out 2>err.txt &
    pid=$!
    # Signalled once it is under way, while most files are still to come.
    for _ in $(seq 1 500); do
        [ -n "$(ls out 2>/dev/null | head -n 1)" ] && break
        sleep 0.01
    done
    kill -s "$signal" "$pid"
    wait "$pid"
    status=$?
    [ "$status" -eq 130 ] || fail "SIG$signal: status $status, wanted 130 ($(cat err.txt))"
    summary=$(grep 'converted, ' err.txt)
    converted=${summary#ketrova: }
    converted=${converted%% *}
    grep -qE "^ketrova: [0-9]+ converted, 0 failed, [0-9]+ left by the interrupt$" err.txt ||
        fail "SIG$signal: no summary of what was left: $(cat err.txt)"
    [ "$(find out -type f | wc -l)" -eq "${converted:-x}" ] ||
        fail "SIG$signal: $(find out -type f | wc -l) files for $converted converted"
    [ -z "$(find out -name '.*' -type f)" ] || fail "SIG$signal: part files left: $(find out -name '.*')"
done
finish
