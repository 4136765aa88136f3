#!/usr/bin/env bash
# ketrova convert on MapInfo raster registrations: the bytes written, the
# scratch file, the messages and the exit statuses.
set -uo pipefail

: "${KETROVA:?}" "${TEST_DATA:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_file NAME EXPECTED-BYTES (printf format)
expect_file() {
    local name=$1
    shift
    # shellcheck disable=SC2059
    printf -- "$@" >"$work/expected"
    if ! cmp -s "$work/expected" "$work/$name"; then
        fail "$name differs"
        od -c "$work/$name" >&2 || true
    fi
}

# run EXPECTED-STATUS ARGS...: stderr goes to $work/stderr
run() {
    local want=$1
    shift
    rm -f "$work/scratch"  # a --scratch file must not exist yet
    "$KETROVA" convert "$@" --scratch "$work/scratch" 2>"$work/stderr"
    local got=$?
    if [ "$got" -ne "$want" ]; then
        fail "ketrova convert $* exited $got, not $want: $(cat "$work/stderr")"
    fi
}

expect_stderr() {
    if ! grep -qF -- "$1" "$work/stderr"; then
        fail "stderr lacks '$1': $(cat "$work/stderr")"
    fi
}

sheet=$TEST_DATA/tab/sheet_4pt.tab

run 0 "$sheet" "$work/y.tfw" --pixel-size 35
expect_file y.tfw '35\r\n0.00000000\r\n0.00000000\r\n-35\r\n 7387337.75 \r\n 6108083 \r\n'
[ -s "$work/stderr" ] && fail "output on success: $(cat "$work/stderr")"

run 0 "$sheet" "$work/y.bpw" --pixel-size 12.5
expect_file y.bpw '12.5\r\n0.00000000\r\n0.00000000\r\n-12.5\r\n 7390026.5 \r\n 6106294.25 \r\n'

run 0 "$sheet" "$work/small.tfw" --pixel-size 2.5E-05
expect_file small.tfw '2.5E-05\r\n0.00000000\r\n0.00000000\r\n-2.5E-05\r\n 7391520.2470125 \r\n 6105300.5019875 \r\n'

run 0 "$sheet" "$work/y.rsf"
expect_file y.rsf '2 4\r\n"1" 80 120 0.00 6105300.5 7391520.25 0.00 1\r\n"2" 80 2520 0.00 6105300.5 7401520.75 0.00 1\r\n"3" 2480 2520 0.00 6095300 7401520.75 0.00 1\r\n"4" 2480 120 0.00 6095300 7391520.25 0.00 1\r\n'

run 0 "$sheet" "$work/y.tic"
expect_file y.tic '120 -80 7391520.25 6105300.5\r\n2520 -80 7401520.75 6105300.5\r\n2520 -2480 7401520.75 6095300\r\n120 -2480 7391520.25 6095300\r\n'
expect_file scratch '7391520.25,6105300.5,120,80\r\n7401520.75,6105300.5,2520,80\r\n7401520.75,6095300,2520,2480\r\n7391520.25,6095300,120,2480\r\n'

# The bundled sample: its registration gives the sample TIC back.
if [ -n "${SOURCE_ROOT:-}" ]; then
    run 0 "$SOURCE_ROOT/samples/sheet1.tab" "$work/sheet1.tfw" --pixel-size 35
    cmp -s "$work/sheet1.tfw" "$SOURCE_ROOT/samples/sheet1.expected.tfw" || fail "sample .tfw"
    run 0 "$SOURCE_ROOT/samples/sheet1.tab" "$work/sheet1.tic"
    cmp -s "$work/sheet1.tic" "$SOURCE_ROOT/samples/sheet1.tic" || fail "sample .tic"
fi

# The pixel size must be a positive number, the whole text; it is checked
# for world files only, the message names the option, and nothing is written.
for size in PixSize 0 0.0 abc 30m -5 +5 "" " 30" 1e999; do
    run 2 "$sheet" "$work/refused.tfw" --pixel-size "$size"
    expect_stderr "Wrong Pixel Size (may be not numeric)"
    expect_stderr "with --pixel-size"
    [ -e "$work/refused.tfw" ] && fail "refused run wrote a world file"
done
run 2 "$sheet" "$work/refused.bpw"
run 0 "$sheet" "$work/default.rsf"

# Extensions are compared exactly.
run 3 "$sheet" "$work/upper.TFW" --pixel-size 35
expect_stderr "name the destination"

# A bad registration stops with the file, the line and the reason.
printf '!table\r\n!version 300\r\n\r\nDefinition Table\r\n  File "a.tif"\r\n  Type "RASTER"\r\n  (400000,1200000) (0) Label "Pt 1",\r\n' >"$work/short.tab"
run 1 "$work/short.tab" "$work/short.tic"
expect_stderr "short.tab:7: control point with 3 fields, not 4"
[ -e "$work/short.tic" ] && fail "a failed run wrote its destination"

printf '!table\r\n!version 300\r\nDefinition Table\r\n  Type "RASTER"\r\n' >"$work/none.tab"
run 1 "$work/none.tab" "$work/none.tfw" --pixel-size 35
expect_stderr "none.tab:4: no control point in the registration"

run 1 "$work/missing.tab" "$work/missing.rsf"
expect_stderr "missing.tab: cannot open for reading"

exit $((failures > 0))
