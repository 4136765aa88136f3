# Fails each open, read, write, close and rename of the main conversions in
# turn (through the LD_PRELOAD shim) and checks every time: a failed run
# says so (exit not 0, one "ketrova:" line naming a file), a finished run
# wrote exactly what a clean run writes, and every output is its old bytes,
# its new bytes, or, when the run stopped at an error in its input, what
# was written of the new ones; no part file is left beside an output.
set -u
: "${KETROVA:?}" "${TEST_DATA:?}" "${FAULT_SHIM:?}"
if ldd "$KETROVA" | grep -q libasan; then
    exit 77  # the sanitizer's runtime must come first; the shim cannot
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# setup_NAME FOLDER: the sources; run_NAME: the command, inside FOLDER.
setup_tic_rsf() { printf '10 -20 350 870\r\n35.5 -40 1350 1870\r\n60 -80.25 2350 870\r\n' >"$1/a.tic"; }
run_tic_rsf() { timeout 20 "$KETROVA" convert a.tic a.rsf; }
setup_tab_tfw() { cp "$TEST_DATA/tab/sheet_4pt.tab" "$1/s.tab"; }
run_tab_tfw() { timeout 20 "$KETROVA" convert s.tab s.tfw --pixel-size 12.5; }
setup_ggt_tic() { cp "$TEST_DATA/ggt/grid15.ggt" "$1/g.ggt"; }
run_ggt_tic() { timeout 20 "$KETROVA" convert g.ggt g.tic; }
setup_lnd_rsf() { cp "$TEST_DATA/lnd/plain.lnd" "$1/t.lnd"; }
run_lnd_rsf() { timeout 20 "$KETROVA" convert t.lnd out/any.rsf --scene-type Landsat; }
setup_l1g() { cp "$TEST_DATA/l1g/L71181025_02520000829_MTL.L1G" "$1/m.L1G"; }
run_l1g() { timeout 20 "$KETROVA" convert m.L1G out/x.hdr; }
setup_batch() {
    mkdir -p "$1/in"
    cp "$TEST_DATA/tab/sheet_4pt.tab" "$1/in/a.tab"
    cp "$TEST_DATA/tab/gdal_nwt_grc.tab" "$1/in/b.tab"
}
run_batch() { timeout 20 "$KETROVA" convert in/a.tab out/x.tic --batch; }

# The outputs of a run: every file but the sources and the scratch folder.
outputs() { (cd "$1" && find . -type f ! -path './tmp/*' ! -name '*.tab' ! -name '*.ggt' \
    ! -name '*.tic.src' ! -name '*.lnd' ! -name '*.L1G' ! -name 'a.tic' ! -name '*.err' | sort); }

prepare() {  # CASE FOLDER: the sources, and every output holding old bytes
    rm -rf "$2" && mkdir -p "$2/out" "$2/tmp"
    "setup_$1" "$2"
    while read -r name; do
        printf 'old bytes of %s\r\n' "$name" >"$2/$name"
    done <"$work/$1.outputs"
}

check() {  # CASE FOLDER STATUS WHAT
    local case=$1 dir=$2 status=$3 what=$4 name old new got
    while read -r name; do
        old=$(printf 'old bytes of %s\r\n' "$name" | od -An -tx1 | tr -d ' \n')
        new=$(od -An -tx1 "$work/$case.ref/$name" | tr -d ' \n')
        got=$(od -An -tx1 "$dir/$name" 2>/dev/null | tr -d ' \n')
        if [ "$status" -eq 0 ]; then
            [ "$got" = "$new" ] || fail "$case, $what: finished, but $name is not the clean run's"
        elif [ "$got" != "$old" ] && [ "$got" != "$new" ]; then
            case $what in
                read* | open*) [ -n "$got" ] && [ "${new#"$got"}" != "$new" ] && continue ;;
            esac
            fail "$case, $what: exit $status and $name is neither its old nor its new bytes"
        fi
    done <"$work/$case.outputs"
    if [ "$case" = batch ]; then
        # A batch goes on past the failing file and sums up; the failure
        # itself is still one line before the summary.
        # (A fault before the first file, in the scratch lock, stops it unsummed.)
        [ "$status" -ne 0 ] || grep -qE '^ketrova: [0-9]+ converted, 0 failed$' "$dir/run.err" ||
            fail "$case, $what: no summary: $(cat "$dir/run.err")"
        sed -i -E '/^ketrova: [0-9]+ converted, [0-9]+ failed$/,$d' "$dir/run.err"
    fi
    if [ "$status" -ne 0 ]; then
        [ "$(wc -l <"$dir/run.err")" -eq 1 ] && grep -q '^ketrova: ' "$dir/run.err" ||
            fail "$case, $what: not one ketrova: line: $(cat "$dir/run.err")"
        grep -qE '\.(tic|rsf|tab|tfw|ggt|lnd|L1G|hdr|bqw|temp|lock)|/' "$dir/run.err" ||
            fail "$case, $what: the message names no file: $(cat "$dir/run.err")"
    fi
    [ -z "$(find "$dir" -name '.*~')" ] || fail "$case, $what: a part file was left"
}

for case in tic_rsf tab_tfw ggt_tic lnd_rsf l1g batch; do
    ref="$work/$case.ref"
    mkdir -p "$ref/out" "$ref/tmp"
    "setup_$case" "$ref"
    (cd "$ref" && TMPDIR="$ref/tmp" "run_$case" 2>run.err) ||
        { fail "$case: the clean run failed: $(cat "$ref/run.err")"; continue; }
    rm -f "$ref/run.err"
    outputs "$ref" >"$work/$case.outputs"
    [ -s "$work/$case.outputs" ] || { fail "$case: the clean run wrote nothing"; continue; }
    dir="$work/$case.run"
    prepare "$case" "$dir"
    (cd "$dir" && TMPDIR="$dir/tmp" KETROVA_FAULT_DIR="$dir" KETROVA_FAULT_COUNT="$work/counts" \
        LD_PRELOAD="$FAULT_SHIM" "run_$case" 2>run.err)
    check "$case" "$dir" $? "no fault"
    while read -r op count; do
        for ((n = 1; n <= count; n++)); do
            prepare "$case" "$dir"
            (cd "$dir" && TMPDIR="$dir/tmp" KETROVA_FAULT_DIR="$dir" KETROVA_FAULT_OP=$op \
                KETROVA_FAULT_NTH=$n LD_PRELOAD="$FAULT_SHIM" "run_$case" 2>run.err)
            check "$case" "$dir" $? "$op $n of $count"
        done
    done <"$work/counts"
done
echo "$failures failed"
[ "$failures" -eq 0 ]
