# A TIC to RSF over an existing, different RSF, killed (SIGKILL) at random
# moments of its run: the destination is afterwards byte for byte the old
# RSF or the new one, never a mix. The moments are random; nothing is timed.
set -u
: "${KETROVA:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

points() { awk -v n=400000 -v s="$1" 'BEGIN { for (i = 0; i < n; i++)
    printf "%d -%d %d.125 %d.5\r\n", (i + s) % 20000, i % 15000, 4000000 + i + s, 6000000 + 3 * i }'; }
points 0 >new.tic
points 7 >old.tic
"$KETROVA" convert new.tic new.rsf && "$KETROVA" convert old.tic old.rsf || { fail "clean runs"; exit 1; }
for k in 1 2 3 4 5 6 7 8; do
    cp old.rsf dst.rsf
    "$KETROVA" convert new.tic dst.rsf &
    pid=$!
    sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    cmp -s dst.rsf old.rsf || cmp -s dst.rsf new.rsf || fail "kill $k: dst.rsf is neither the old nor the new RSF"
    rm -f .dst.rsf.*~  # what a killed run leaves beside its output
done
"$KETROVA" convert new.tic dst.rsf || fail "a normal run"
cmp -s dst.rsf new.rsf || fail "a normal run did not write the new RSF"
[ -z "$(find . -name '.*~')" ] || fail "a normal run left a part file"
echo "$failures failed"
[ "$failures" -eq 0 ]
