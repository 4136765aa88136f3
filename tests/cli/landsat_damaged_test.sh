# Landsat metadata that is missing, begins with a byte order mark, holds
# something else, is cut short, or gives a corner that is no number: the
# marked file converts as the plain one; every other one is exit 1 with
# the file, the line and the reason, and nothing written.
. "$(dirname "$0")/common.sh"

l1g=$TEST_DATA/l1g
text=LC81060712016134LGN00_MTL.txt
xml=LM01_L1GS_001010_19720908_20200909_02_T2_MTL.xml
small=L71181025_02520000829_MTL.L1G
# L71002025 is a path-oriented scene: its ORIENTATION stands on line 49.
rotated=L71002025_02520010722_MTL.L1G

# expect_nothing STATUS MESSAGE SOURCE: each destination refused with the
# message, and none of them written.
expect_nothing() {
    local destination
    for destination in out/x.hdr c.rsf c.poly c.geojson; do
        rm -rf out c.rsf c.poly c.geojson
        expect "$1" "$2" -- convert "$3" "$destination"
        [ ! -e out ] && [ ! -e c.rsf ] && [ ! -e c.poly ] && [ ! -e c.geojson ] ||
            fail "$3 to $destination wrote something"
    done
}

# A UTF-8 byte order mark before either form changes nothing.
for name in $text $xml; do
    mkdir plain marked
    printf '\357\273\277' >"marked_$name"
    cat "$l1g/$name" >>"marked_$name"
    expect 0 "" -- convert "$l1g/$name" plain/x.hdr
    expect 0 "" -- convert "marked_$name" marked/x.hdr
    [ -n "$(ls plain)" ] && diff -r plain marked >/dev/null || fail "marked $name differs"
    rm -rf plain marked
done

expect_nothing 1 "ketrova: missing_MTL.txt: cannot open for reading: No such file or directory" \
    missing_MTL.txt
expect 1 "ketrova: missing_MTL.xml: cannot open for reading: No such file or directory" \
    -- info missing_MTL.xml
printf 'Some notes\n' >notes_MTL.txt
expect_nothing 1 "ketrova: notes_MTL.txt: not Landsat metadata" notes_MTL.txt
printf '<?xml version="1.0"?>\n<Other/>\n' >other_MTL.xml
expect_nothing 1 "ketrova: other_MTL.xml:2: not Landsat metadata: the root element is <Other>" \
    other_MTL.xml

# Cut short: before END, before the outermost group's end (and the
# ORIENTATION of a rotated scene, which would come out north-up), before
# the XML root's closing tag.
head -n 209 "$l1g/$text" >cut_MTL.txt
expect_nothing 1 "ketrova: cut_MTL.txt:209: the file ends without END: it is cut short" cut_MTL.txt
head -n 48 "$l1g/$rotated" >rotated_MTL.L1G
expect_nothing 1 \
    "ketrova: rotated_MTL.L1G:48: the file ends without END_GROUP = L1_METADATA_FILE and END" \
    rotated_MTL.L1G
head -n 166 "$l1g/$xml" >cut_MTL.xml
expect_nothing 1 "ketrova: cut_MTL.xml:166: the file ends without </LANDSAT_METADATA_FILE>" \
    cut_MTL.xml

# No corner is "nan" or "inf", in any case and sign, nor beyond a double.
for value in nan NaN -INF +Infinity 1e999; do
    sed "s/PRODUCT_UL_CORNER_MAPX = .*/PRODUCT_UL_CORNER_MAPX = $value/;
         s/PRODUCT_UL_CORNER_LAT = .*/PRODUCT_UL_CORNER_LAT = $value/" "$l1g/$small" >odd_MTL.L1G
    reason="not a number: '$value'"
    [ "$value" = 1e999 ] && reason="number out of range: '$value'"
    for destination in out/x.hdr c.rsf; do
        rm -rf out
        expect 1 "ketrova: odd_MTL.L1G:24: $reason (PRODUCT_UL_CORNER_MAPX)" -- \
            convert odd_MTL.L1G "$destination"
    done
    for destination in c.poly c.geojson; do
        expect 1 "ketrova: odd_MTL.L1G:16: $reason (PRODUCT_UL_CORNER_LAT)" -- \
            convert odd_MTL.L1G "$destination"
    done
    [ ! -e out ] && [ ! -e c.rsf ] && [ ! -e c.poly ] && [ ! -e c.geojson ] ||
        fail "a corner $value wrote something"
done

finish
