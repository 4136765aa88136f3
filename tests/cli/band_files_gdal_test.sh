#!/usr/bin/env bash
# GDAL, the usual reader of these pairs, opens every band we describe: a raw
# 8-bit band named like its HDR and BQW pair opens with the EHdr driver at
# the size and place the metadata gives.
set -euo pipefail

if ! command -v gdalinfo >/dev/null 2>&1; then
    echo "gdalinfo not found: skipped"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Both fixtures put the centre of the upper-left pixel at 423000, 5720000.
readonly corner_x=423000 corner_y=5720000

check_band() { # folder, scene, band code, columns, rows, pixel size or "none"
    local base="$1/$2_b$3" columns=$4 rows=$5 pixel=$6 info expected
    [ -e "$base.hdr" ] || fail "$base.hdr missing"
    head -c $((rows * columns)) /dev/zero >"$base.bsq"
    info=$(gdalinfo "$base.bsq") || fail "gdalinfo $base.bsq"
    grep -q '^Driver: EHdr/' <<<"$info" || fail "$base: not the EHdr driver"
    grep -qx "Size is $columns, $rows" <<<"$info" || fail "$base: not $columns x $rows: $info"
    if [ "$pixel" = none ]; then
        [ -e "$base.bqw" ] && fail "$base.bqw written"
        grep -q '^Origin' <<<"$info" && fail "$base: placed without a world file"
        return 0
    fi
    # GDAL reports the outer corner of the pixel whose centre the world
    # file names.
    expected=$(awk -v x=$corner_x -v y=$corner_y -v p="$pixel" 'BEGIN {
        printf "Origin = (%.15f,%.15f)\nPixel Size = (%.15f,%.15f)\n", x - p / 2, y + p / 2, p, -p }')
    while IFS= read -r line; do
        grep -qxF "$line" <<<"$info" || fail "$base: want '$line' in: $info"
    done <<<"$expected"
}

convert() { # source, folder
    mkdir "$2"
    rm -f "$work/ketrova.temp"  # a --scratch file must not exist yet
    timeout 30 "$KETROVA" convert "$1" "$2/x.hdr" --scratch "$work/ketrova.temp"
}

convert "$TEST_DATA/l1g/L71181025_02520000829_MTL.L1G" "$work/l1g"
first=L71181025_02520000829
second=L72181025_02520000829
for band in 10 20 30 40 50; do
    check_band "$work/l1g" $first $band 4 3 30
done
check_band "$work/l1g" $first 61 2 2 60
check_band "$work/l1g" $second 62 2 2 60
check_band "$work/l1g" $second 70 4 3 30
check_band "$work/l1g" $second 80 8 6 15

convert "$TEST_DATA/glcf/000000ABCDEFGHIJKLMNOPQRSTU.glcf" "$work/glcf"
for band in 10 20 30 40 50 60 61 70; do
    check_band "$work/glcf" ABCDEFGHIJKLMNOPQRSTU $band 4 3 30
done

# Wider pixels as the metadata states them, little-endian as the header
# says: a Level-2 band, its signed temperature quality raster and an 8-bit
# one; the first pixel's bytes 02 01 read as 258 where there are two.
convert "$TEST_DATA/l1g/LC08_L2SP_005009_20150710_20200908_02_T2_MTL.txt" "$work/l2"
for band in SR_B1:UInt16:2:258 ST_QA:Int16:2:258 SR_QA_AEROSOL:Byte:1:2; do
    IFS=: read -r name type bytes value <<<"$band"
    base="$work/l2/LC08_L2SP_005009_20150710_20200908_02_T2_$name"
    printf '\002\001' >"$base.bsq"
    truncate -s $((8791 * 8821 * bytes)) "$base.bsq"
    info=$(gdalinfo "$base.bsq") || fail "gdalinfo $base.bsq"
    grep -q "Type=$type," <<<"$info" || fail "$name: not $type: $info"
    grep -qx "Size is 8791, 8821" <<<"$info" || fail "$name: size: $info"
    grep -qx "Origin = (365685.000000000000000,8143815.000000000000000)" <<<"$info" ||
        fail "$name: origin: $info"
    grep -q 'UTM zone 24N' <<<"$info" || fail "$name: system: $info"
    [ "$(gdallocationinfo -valonly "$base.bsq" 0 0)" = "$value" ] || fail "$name: first pixel"
done

# A scene in latitude and longitude: placed in degrees, on WGS 84.
convert "$TEST_DATA/l1g/geographic/LC81060712016134LGN00_EQR_MTL.txt" "$work/geo"
base="$work/geo/LC81060712016134LGN00_B1"
truncate -s $((8622 * 8480)) "$base.bsq"
info=$(gdalinfo "$base.bsq") || fail "gdalinfo $base.bsq"
grep -qx "Origin = (128.668374999999997,-14.841374999999999)" <<<"$info" &&
    grep -qx "Pixel Size = (0.000250000000000,-0.000250000000000)" <<<"$info" &&
    grep -q 'GEOGCRS\["WGS 84"' <<<"$info" || fail "geographic band: $info"

echo "GDAL reads every band: ok"
