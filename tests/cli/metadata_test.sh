#!/usr/bin/env bash
# ketrova convert on metafiles, L1G and GLCF metadata: bytes, folders,
# exit codes and messages, and real files that must neither hang nor fail.
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scratch="$work/ketrova.temp"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
convert() {
    rm -f "$scratch"  # a --scratch file must not exist yet
    timeout 30 "$KETROVA" convert "$@" --scratch "$scratch"
}
count_files() {
    find "$1" -maxdepth 1 -type f | wc -l
}

# Metafile to RSF and POLY.
cp "$TEST_DATA/met/aster_scene.met" "$work/scene.met"
convert "$work/scene.met" "$work/scene.rsf"
cmp "$work/scene.rsf" "$TEST_DATA/met/aster_scene.expected.rsf" || fail "metafile to RSF"
convert "$work/scene.met" "$work/scene.poly"
cmp "$work/scene.poly" "$TEST_DATA/met/aster_scene.expected.poly" || fail "metafile to POLY"
[ -s "$scratch" ] || fail "the scratch file did not stay"

# --l1b moves the outline's corners and nothing else.
convert "$work/scene.met" "$work/l1b.poly" --l1b
cmp -s "$work/l1b.poly" "$work/scene.poly" && fail "--l1b changed nothing"
[ "$(head -c 22 "$work/l1b.poly")" = "$(head -c 22 "$work/scene.poly")" ] ||
    fail "--l1b changed the cloud cover or label"
[ "$(sed -n 3p "$work/l1b.poly")" = $' 30.309506\r' ] || fail "--l1b longitude 1"

# A batch over the metafile's folder: one RSF for each metafile there.
mkdir "$work/batch"
convert "$work/scene.met" "$work/batch/x.rsf" --batch
[ -f "$work/batch/scene.rsf" ] || fail "metafile batch: $(ls "$work/batch")"
cmp -s "$work/batch/scene.rsf" "$work/scene.rsf" || fail "metafile batch output differs"

# Real MODIS metafiles: their G-ring, not zeros.
for metafile in "$TEST_DATA"/met/*.hdf.met; do
    convert "$metafile" "$work/real.rsf" || fail "$metafile to RSF"
    convert "$metafile" "$work/real.poly" || fail "$metafile to POLY"
    grep -q '^"NW" 0 0 0.0 0 0 ' "$work/real.rsf" && fail "$metafile: zero corners"
    [ "$(sed -n 3p "$work/real.poly")" != $' 0\r' ] || fail "$metafile: zero outline"
done

# MODIS refusals: --l1b is for ASTER (2); a product of unknown frame names
# --frame and writes nothing; --frame sets any frame; a wrong one is refused.
modis="$TEST_DATA/met/MOD14A1.A2000049.h00v10.006.2015041132152.hdf.met"
expect_status() {
    local want=$1
    shift
    set +e
    convert "$@" 2>"$work/err"
    local got=$?
    set -e
    [ "$got" -eq "$want" ] || fail "$*: exit $got, wanted $want: $(cat "$work/err")"
}
expect_status 2 "$modis" "$work/l1b-modis.poly" --l1b
grep -q -- "--l1b" "$work/err" || fail "--l1b refusal: $(cat "$work/err")"
[ -e "$work/l1b-modis.poly" ] && fail "--l1b on MODIS wrote its destination"
sed 's/MOD14A1/MOD99Z1/' "$modis" >"$work/unknown.met"
expect_status 1 "$work/unknown.met" "$work/unknown.rsf"
grep -q -- "--frame" "$work/err" || fail "unknown product: $(cat "$work/err")"
[ -e "$work/unknown.rsf" ] && fail "unknown product wrote its destination"
convert "$work/unknown.met" "$work/unknown.rsf" --frame 100x50
[ "$(sed -n 4p "$work/unknown.rsf")" = $'"SE" 49 99 0.0 -19.1742696755989 -172.470355262569 0.00 1\r' ] ||
    fail "--frame 100x50: $(cat "$work/unknown.rsf")"
for frame in 100 x50 1x50 100x50x2 -100x50 abc; do
    expect_status 2 "$modis" "$work/frame.rsf" --frame "$frame"
done

# ECS XML: a source by its name or its root, the same bytes as its twin.
cp "$TEST_DATA/met/MOD14A1.A2000049.h00v10.twin.xml" "$work/twin.xml"
convert "$work/twin.xml" "$work/twin.rsf"
convert "$modis" "$work/odl.rsf"
cmp "$work/twin.rsf" "$work/odl.rsf" || fail "XML twin RSF"
expect_status 2 "$work/twin.xml" "$work/twin-l1b.poly" --l1b
printf '<?xml version="1.0"?>\n<Other/>\n' >"$work/other.xml"
expect_status 2 "$work/other.xml" "$work/other.rsf"
printf '<GranuleMetaDataFile>\n<GPolygon>\n</Boundary>\n' >"$work/broken.hdf.xml"
expect_status 1 "$work/broken.hdf.xml" "$work/broken.rsf"
grep -q "broken.hdf.xml:3: malformed XML" "$work/err" || fail "malformed XML: $(cat "$work/err")"

# A metafile cut short stops with the file and the line.
printf 'GROUP = X\r\n  OBJECT = GRingPointLatitude\r\n' >"$work/cut.met"
set +e
convert "$work/cut.met" "$work/cut.rsf" 2>"$work/err"
status=$?
set -e
[ "$status" -eq 1 ] || fail "cut metafile: exit $status"
[ "$(cat "$work/err")" = "ketrova: $work/cut.met:2: input past end of file" ] ||
    fail "cut metafile message: $(cat "$work/err")"
[ -e "$work/cut.rsf" ] && fail "cut metafile wrote its destination"

# L1G: any destination name; every file goes into its folder, batch or not.
mkdir "$work/l1g" "$work/l1g-batch"
convert "$TEST_DATA/l1g/L71181025_02520000829_MTL.L1G" "$work/l1g/typed name.hdr"
[ "$(count_files "$work/l1g")" -eq 27 ] || fail "L1G wrote $(count_files "$work/l1g") files"
[ -e "$work/l1g/typed name.hdr" ] && fail "L1G wrote the typed name"
cmp "$work/l1g/L72181025_02520000829_b80.hdr" - <<<"$(printf 'BYTEORDER M\r\nLAYOUT BSQ\r\nNROWS 6\r\nNCOLS 8\r\nNBANDS 1\r\nNBITS 8\r\nBANDROWBYTES 8\r\nTOTALROWBYTES 8\r')" ||
    fail "L1G band 8 header"
convert "$TEST_DATA/l1g/L71181025_02520000829_MTL.L1G" "$work/l1g/x.txt" \
    --batch-dir "$work/l1g-batch"
[ "$(count_files "$work/l1g-batch")" -eq 27 ] || fail "L1G with --batch-dir"
for real in "$TEST_DATA"/l1g/L*_MTL.L1G; do
    mkdir -p "$work/real-l1g"
    convert "$real" "$work/real-l1g/x.hdr" || fail "$real"
done

# GLCF: sixteen files named after the scene.
mkdir "$work/glcf"
convert "$TEST_DATA/glcf/000000ABCDEFGHIJKLMNOPQRSTU.glcf" "$work/glcf/x.hdr" --batch
[ "$(count_files "$work/glcf")" -eq 16 ] || fail "GLCF wrote $(count_files "$work/glcf") files"
[ -e "$work/glcf/ABCDEFGHIJKLMNOPQRSTU_b61.bqw" ] || fail "GLCF band 6.1 world file"

# A missing source.
set +e
convert "$work/missing.glcf" "$work/glcf/x.hdr" 2>"$work/err"
status=$?
set -e
[ "$status" -eq 1 ] || fail "missing source: exit $status"
grep -q "missing.glcf: cannot open for reading" "$work/err" || fail "missing source message"

# Landsat metadata since 2003 under its archive names, told by content;
# .rsf and .poly destinations; --no-prj.
mkdir "$work/mtl" "$work/mtl-noprj"
mtl=LC08_L1GT_089074_20220506_20220512_02_T2
convert "$TEST_DATA/l1g/${mtl}_MTL.txt" "$work/mtl/x.hdr"
[ "$(count_files "$work/mtl")" -eq 33 ] || fail "_MTL.txt wrote $(count_files "$work/mtl") files"
[ -s "$work/mtl/${mtl}_B8.prj" ] || fail "_MTL.txt: no .prj"
convert "$TEST_DATA/l1g/${mtl}_MTL.txt" "$work/mtl-noprj/x.hdr" --no-prj
[ "$(count_files "$work/mtl-noprj")" -eq 22 ] || fail "--no-prj wrote $(count_files "$work/mtl-noprj")"
convert "$TEST_DATA/l1g/${mtl}_MTL.txt" "$work/scene.RSF"
[ "$(head -c 3 "$work/scene.RSF")" = "2 4" ] || fail "_MTL.txt to RSF"
convert "$TEST_DATA/l1g/LM01_L1GS_001010_19720908_20200909_02_T2_MTL.xml" "$work/scene.poly"
[ "$(sed -n 3p "$work/scene.poly")" = $'-37.01729\r' ] || fail "_MTL.xml to POLY"
# Level-2: the bands and quality rasters of its own list, none of the
# Level-1 bands it was made from (band 8 among them); info lists the same.
mkdir "$work/l2"
l2=LC08_L2SP_005009_20150710_20200908_02_T2
convert "$TEST_DATA/l1g/${l2}_MTL.txt" "$work/l2/x.hdr"
[ "$(count_files "$work/l2")" -eq 36 ] || fail "Level-2 wrote $(count_files "$work/l2") files"
find "$work/l2" -name '*_B8.*' | grep -q . && fail "Level-2 wrote a band 8: $(ls "$work/l2")"
"$KETROVA" info "$TEST_DATA/l1g/${l2}_MTL.txt" >"$work/l2.info" || fail "info Level-2"
bands=$(grep '^bands: ' "$work/l2.info")
grep -q "${l2}_ST_B10 " <<<"$bands" && grep -q "${l2}_QA_PIXEL " <<<"$bands" &&
    ! grep -q "_B8 " <<<"$bands" || fail "info Level-2: $bands"

# A projection the program cannot name: a warning with the file and line,
# every world file and header, no .prj.
mkdir "$work/som"
sed 's/MAP_PROJECTION = "UTM"/MAP_PROJECTION = "SOM"/' \
    "$TEST_DATA/l1g/L71181025_02520000829_MTL.L1G" >"$work/som_MTL.L1G"
convert "$work/som_MTL.L1G" "$work/som/x.hdr" 2>"$work/err" || fail "SOM: $(cat "$work/err")"
grep -qF "ketrova: warning: $work/som_MTL.L1G:57: no coordinate system for MAP_PROJECTION = \"SOM\"" \
    "$work/err" || fail "SOM warning: $(cat "$work/err")"
[ "$(count_files "$work/som")" -eq 18 ] || fail "SOM wrote $(count_files "$work/som") files"

printf 'GROUP = SOMETHING_ELSE\n' >"$work/other_MTL.txt"
set +e
convert "$work/other_MTL.txt" "$work/mtl/y.hdr" 2>"$work/err"
status=$?
set -e
[ "$status" -eq 1 ] && grep -qF "other_MTL.txt: not Landsat metadata" "$work/err" ||
    fail "a _MTL.txt of other content: exit $status, $(cat "$work/err")"

echo "metadata conversions: ok"
