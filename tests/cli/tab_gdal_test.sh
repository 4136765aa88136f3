#!/usr/bin/env bash
# GDAL, the program users' other tools open these files with, reads our
# world files beside small images the way we mean them, and derives from
# MapInfo registrations the same points our TIC and RSF hold. Skipped
# (exit 77) when GDAL's programs are not installed.
set -uo pipefail

: "${KETROVA:?}" "${TEST_DATA:?}"
for tool in gdalinfo gdal_create gdal_translate; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "skipped: $tool is not installed" >&2
        exit 77
    }
done
export GDAL_PAM_ENABLED=NO  # no .aux.xml beside the images to override what we wrote
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# image PATH FORMAT: a 4 by 3 byte image without any georeference of its own.
image() {
    gdal_create -q -of GTiff -outsize 4 3 -bands 1 -ot Byte "$work/blank.tif" &&
        gdal_translate -q -of "$2" "$work/blank.tif" "$1" || fail "cannot make $1"
    rm -f "$work/blank.tif"
}

# The six geotransform terms GDAL reports for an image, one line.
geotransform() {
    gdalinfo "$1" | awk '
        /^Origin = \(/ { gsub(/^[^(]*\(|\).*$/, ""); split($0, o, ","); origin = 1 }
        /^Pixel Size = \(/ { gsub(/^[^(]*\(|\).*$/, ""); split($0, p, ",") }
        /^GeoTransform =/ { getline a; getline b; gsub(/ /, "", a); gsub(/ /, "", b)
                            print a "," b; exit }
        END { if (origin) print o[1] "," p[1] ",0," o[2] ",0," p[2] }'
}

# close A B: equal to a billionth of their size.
near() {
    awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; if (d < 0) d = -d;
                                     m = (a < 0 ? -a : a) + 1; exit !(d <= 1e-9 * m) }'
}

# --- World files: GDAL takes lines 5 and 6 as the centre of the upper-left
# pixel. The first point of sheet_4pt lies at pixel (120, 80), so GDAL's
# origin, the upper-left corner, is 120 pixels left of it and 80 up.
sheet=$TEST_DATA/tab/sheet_4pt.tab  # first point (7391520.25, 6105300.5) at (120, 80)
check_world() {  # image-format extension pixel-size
    local base=$work/world_$2
    image "$base.$2" "$1"
    rm -f "$work/scratch"  # a --scratch file must not exist yet
    "$KETROVA" convert "$sheet" "$base.$3" --pixel-size "$4" --scratch "$work/scratch" ||
        fail "convert to .$3"
    IFS=, read -r g0 g1 g2 g3 g4 g5 <<<"$(geotransform "$base.$2")"
    near "$g1" "$4" && near "$g5" "-$4" && near "$g2" 0 && near "$g4" 0 ||
        fail ".$3: GDAL pixel size ($g1, $g5), rotation ($g2, $g4), not ($4, -$4)"
    near "$g0" "$(awk -v s="$4" 'BEGIN { printf "%.10f", 7391520.25 - 120 * s }')" &&
        near "$g3" "$(awk -v s="$4" 'BEGIN { printf "%.10f", 6105300.5 + 80 * s }')" ||
        fail ".$3: GDAL origin ($g0, $g3) is not the corner of the first point's pixel grid"
}
check_world GTiff tif tfw 35
check_world BMP bmp bpw 12.5

# A real registration whose first point is not the corner (pixel (0, 4000)
# of a 25 m grid): the TFW we write beside one image places it exactly as
# GDAL's own reading of the registration beside another.
check_world_against_tab() {  # tab-file pixel-size
    local name
    name=$(basename "$1" .tab)
    image "$work/tfw_$name.tif" GTiff
    image "$work/tab_$name.tif" GTiff
    cp "$1" "$work/tab_$name.tab"
    rm -f "$work/scratch"
    "$KETROVA" convert "$1" "$work/tfw_$name.tfw" --pixel-size "$2" --scratch "$work/scratch" ||
        fail "$name to .tfw"
    local ours theirs
    ours=$(geotransform "$work/tfw_$name.tif")
    theirs=$(geotransform "$work/tab_$name.tif")
    [ -n "$theirs" ] || fail "$name: GDAL found no georeference in the registration"
    IFS=, read -r o0 o1 o2 o3 o4 o5 <<<"$ours"
    IFS=, read -r t0 t1 t2 t3 t4 t5 <<<"$theirs"
    near "$o0" "$t0" && near "$o1" "$t1" && near "$o2" "$t2" && near "$o3" "$t3" &&
        near "$o4" "$t4" && near "$o5" "$t5" ||
        fail "$name: GDAL reads our TFW as ($ours), the registration as ($theirs)"
}
check_world_against_tab "$TEST_DATA/tab/gdal_byte_nogeoref.tab" 25

# --- Registrations: GDAL reads a .tab beside an image of the same name.
# Where its points fit one affine transform exactly GDAL reports that
# transform, and each of our points must lie on it; otherwise it lists
# them as GCPs, which must be ours in our order.
check_registration() {  # tab-file
    local name base
    name=$(basename "$1" .tab)
    base=$work/reg_$name
    image "$base.tif" GTiff
    cp "$1" "$base.tab"
    for ext in tic rsf; do
        rm -f "$work/scratch"
        "$KETROVA" convert "$1" "$base.$ext" --scratch "$work/scratch" || fail "$name to .$ext"
    done
    # Our points as "column row X Y", from the TIC and from the RSF.
    awk '{ printf "%s %s %s %s\n", $1, -$2, $3, $4 }' "$base.tic" | tr -d '\r' >"$base.ours"
    awk 'NR > 1 { printf "%s %s %s %s\n", $3, $2, $6, $5 }' "$base.rsf" | tr -d '\r' >"$base.fromrsf"
    cmp -s "$base.ours" "$base.fromrsf" || fail "$name: TIC and RSF hold different points"

    gdalinfo "$base.tif" >"$base.info"
    if grep -q '^GCP\[' "$base.info"; then
        sed -n 's/^ *(\([^,]*\),\([^)]*\)) -> (\([^,]*\),\([^,]*\),.*/\1 \2 \3 \4/p' \
            "$base.info" >"$base.gdal"
        paste -d' ' "$base.ours" "$base.gdal" | awk -v name="$name" '
            function off(a, b) { d = a - b; if (d < 0) d = -d; return d > 1e-9 * ((a < 0 ? -a : a) + 1) }
            NF != 8 { bad = 1; print name ": point " NR " missing on one side" > "/dev/stderr"; next }
            off($1,$5) || off($2,$6) || off($3,$7) || off($4,$8) {
                bad = 1; print name ": point " NR " ours " $1 " " $2 " " $3 " " $4 \
                    ", GDAL " $5 " " $6 " " $7 " " $8 > "/dev/stderr" }
            END { exit bad }' || fail "$name: GDAL's GCPs differ from ours"
        [ "$(wc -l <"$base.ours")" -eq "$(wc -l <"$base.gdal")" ] || fail "$name: point count"
    else
        local gt
        gt=$(geotransform "$base.tif")
        [ -n "$gt" ] || fail "$name: GDAL found no georeference"
        awk -v gt="$gt" -v name="$name" '
            BEGIN { split(gt, g, ",") }
            { x = g[1] + $1 * g[2] + $2 * g[3]; y = g[4] + $1 * g[5] + $2 * g[6]
              dx = x - $3; dy = y - $4; if (dx < 0) dx = -dx; if (dy < 0) dy = -dy
              if (dx > 1e-6 * ((x < 0 ? -x : x) + 1) || dy > 1e-6 * ((y < 0 ? -y : y) + 1)) {
                  bad = 1; print name ": point " NR " (" $1 "," $2 ") is (" $3 "," $4 \
                      ") in ours, (" x "," y ") by GDAL" > "/dev/stderr" } }
            END { exit bad }' "$base.ours" || fail "$name: GDAL's transform misses our points"
    fi
}

for tab in gdal_byte_nogeoref gdal_nwt_grc gdal_nwt_grd sheet_4pt; do
    check_registration "$TEST_DATA/tab/$tab.tab"
done

# Points that no affine transform fits, so GDAL lists them one by one.
printf '%s\r\n' '!table' '!version 300' '!charset WindowsLatin1' '' 'Definition Table' \
    '  File "uneven.tif"' '  Type "RASTER"' \
    '  (400000,1200000) (0,3) Label "Pt 1",' '  (500000,1200000) (4,3) Label "Pt 2",' \
    '  (500000,1250000.5) (4,0) Label "Pt 3",' '  (400000,1300000) (0,0) Label "Pt 4"' \
    '  CoordSys Earth Projection 8, 79, "m", -2, 49, 0.9996012717, 400000, -100000' \
    '  Units "m"' '  RasterStyle 4 1' >"$work/uneven.tab"
check_registration "$work/uneven.tab"
grep -q '^GCP\[' "$work/reg_uneven.info" || fail "uneven: GDAL fitted a transform, not GCPs"

exit $((failures > 0))
