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

echo "GDAL reads every band: ok"
