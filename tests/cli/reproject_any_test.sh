#!/usr/bin/env bash
# Reprojection between any two systems PROJ knows: the five zone 12 points
# into UTM 37N (a datum shift) through EPSG codes, PROJ strings and .prj
# files, each within 1 mm of cs2cs; RSF round trips; unknown systems.
source "$(dirname "$0")/common.sh"
command -v cs2cs >/dev/null || { echo "cs2cs (proj-bin) is missing"; exit 1; }
data="$TEST_DATA/reproject"
GK='+proj=tmerc +lat_0=0 +lon_0=69 +k=1 +x_0=12500000 +y_0=0 +ellps=krass +towgs84=23.92,-141.27,-80.9,0,0.35,0.82,-0.12 +units=m +no_defs'
UTM='+proj=utm +zone=37 +datum=WGS84 +units=m +no_defs'
cp "$data/gk12.prj" "$data/utm37.proj" .
printf '%s +type=crs\n' "$GK" >gk12.proj

# reference SOURCE TARGET: cs2cs's east and north for the map pairs of
# gk12.tic. EPSG:28412 and EPSG:32637 are given as codes, the first with its
# northing first, as its definition states; the strings as strings.
reference() {
    local points
    points=$(tr -d '\r' <"$data/gk12.tic" | awk '{ print $3, $4 }')
    case $1 in
        EPSG:28412) points=$(awk '{ print $2, $1 }' <<<"$points")
                    cs2cs -d 6 EPSG:28412 "$2" <<<"$points" ;;
        *) cs2cs -d 6 $1 +to $2 <<<"$points" ;;
    esac | awk '{ print $1, $2 }'
}

# within ACTUAL REFERENCE WHAT: map pairs within 1 mm, and moved by kilometres.
within() {
    paste -d ' ' "$1" "$2" - <<<"$(tr -d '\r' <"$data/gk12.tic" | awk '{ print $3, $4 }')" | awk '
        { dx = $1 - $3; dy = $2 - $4; mx = $1 - $5; my = $2 - $6
          if (NF != 6 || dx * dx + dy * dy > 1e-6 || mx * mx + my * my < 1e6) { print; bad = 1 } }
        END { exit bad || NR != 5 }' || fail "$3: differs from cs2cs or did not move: $(cat "$1")"
}

epsg=$(reference EPSG:28412 EPSG:32637)
strings=$(reference "$GK" "$UTM")
cases=(
    "EPSG:28412|EPSG:32637|$epsg"
    "$GK|$UTM|$strings"
    "$GK +type=crs|@utm37.proj|$strings"
    "@gk12.prj|EPSG:32637|$epsg"
    "@gk12.proj|$UTM|$strings"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r in out want <<<"${entry//$'\n'/;}"
    expect 0 "" -- convert "$data/gk12.tic" out.tic --in-sys "$in" --out-sys "$out"
    # The image pair is written as read.
    [ "$(tr -d '\r' <out.tic | awk '{ print $1, $2 }')" = "$(tr -d '\r' <"$data/gk12.tic" | awk '{ print $1, $2 }')" ] ||
        fail "$in to $out: the image pairs changed: $(cat out.tic)"
    tr -d '\r' <out.tic | awk '{ print $3, $4 }' >got
    tr ';' '\n' <<<"$want" >want
    within got want "$in to $out"
done

# With fractions kept, the unrounded values are converted.
awk '{ printf "%s %s %s.25 %s.5\r\n", $1, $2, $3, $4 }' "$data/gk12.tic" | tr -d '\r' |
    awk '{ printf "%s\r\n", $0 }' >frac.tic
expect 0 "" -- convert frac.tic frac.out.tic --in-sys EPSG:28412 --out-sys EPSG:32637 --keep-decimals
tr -d '\r' <frac.tic | awk '{ print $4, $3 }' | cs2cs -d 6 EPSG:28412 EPSG:32637 |
    awk '{ print $1, $2 }' >want
tr -d '\r' <frac.out.tic | awk '{ print $3, $4 }' >got
within got want "--keep-decimals"
# Without it the fractions are rounded off first, halves to even: the same
# as the whole values.
expect 0 "" -- convert frac.tic round.tic --in-sys EPSG:28412 --out-sys EPSG:32637
expect 0 "" -- convert "$data/gk12.tic" whole.tic --in-sys EPSG:28412 --out-sys EPSG:32637
same round.tic whole.tic

# RSF to RSF: map Y and X of each row, every other field as read; and back.
expect 0 "" -- convert "$data/gk12.rsf" utm.rsf --in-sys EPSG:28412 --out-sys EPSG:32637
tr -d '\r' <utm.rsf | awk 'NR > 1 { print $6, $5 }' >got
tr ';' '\n' <<<"$epsg" >want
within got want "RSF to RSF"
[ "$(tr -d '\r' <utm.rsf | awk '{ $5 = $6 = ""; print }')" = "$(tr -d '\r' <"$data/gk12.rsf" | awk '{ $5 = $6 = ""; print }')" ] ||
    fail "RSF to RSF changed a field besides the map pair: $(cat utm.rsf)"
expect 0 "" -- convert utm.rsf back.rsf --in-sys EPSG:32637 --out-sys EPSG:28412
paste -d ' ' <(tr -d '\r' <back.rsf | awk 'NR > 1 { print $5, $6 }') \
    <(tr -d '\r' <"$data/gk12.rsf" | awk 'NR > 1 { print $5, $6 }') | awk '
    { d = ($1 - $3) ^ 2 + ($2 - $4) ^ 2; if (d > 1e-6) bad = 1 } END { exit bad }' ||
    fail "the RSF round trip does not come back within 1 mm: $(cat back.rsf)"

# A label of letters, heights and the last field as read.
printf '2 1\r\n"NW" 1.5 2.25 3 5600000 12400000 -4.5 0\r\n' >named.rsf
expect 0 "" -- convert named.rsf named.out.rsf --in-sys EPSG:28412 --out-sys EPSG:32637
[ "$(tr -d '\r' <named.out.rsf | awk 'NR > 1 { print $1, $2, $3, $4, $7, $8 }')" = '"NW" 1.5 2.25 3 -4.5 0' ] ||
    fail "RSF to RSF did not keep the other fields: $(cat named.out.rsf)"

# POLY to POLY: every vertex, the two head lines as read; and back.
{ printf '999\r\nzone 12\r\n'; tr -d '\r' <"$data/gk12.tic" | awk '{ printf "%s\r\n%s\r\n", $3, $4 }'; } >gk12.poly
expect 0 "" -- convert gk12.poly utm.poly --in-sys EPSG:28412 --out-sys EPSG:32637
[ "$(head -2 utm.poly)" = $'999\r\nzone 12\r' ] || fail "POLY to POLY changed the head: $(head -2 utm.poly)"
tr -d '\r' <utm.poly | awk 'NR > 2' | paste -d ' ' - - >got
tr ';' '\n' <<<"$epsg" >want
within got want "POLY to POLY"
expect 0 "" -- convert utm.poly back.poly --in-sys EPSG:32637 --out-sys EPSG:28412
paste -d ' ' <(tr -d '\r' <back.poly) <(tr -d '\r' <gk12.poly) | awk '
    NR <= 2 { if ($1 != $2 && $0 != "zone 12 zone 12") bad = 1; next }
    { d = $1 - $2; if (d * d > 1e-6) bad = 1 } END { exit bad }' ||
    fail "the POLY round trip does not come back within 1 mm: $(cat back.poly)"
printf '999\r\nx\r\n12400000\r\nabc\r\n' >bad.poly
expect 1 "bad.poly:4: not a number: 'abc'" -- convert bad.poly bad.out.poly --in-sys EPSG:28412 --out-sys EPSG:32637
printf '999\r\nx\r\n12400000\r\n' >odd.poly
expect 1 "odd.poly:3: the vertex has no y" -- convert odd.poly odd.out.poly --in-sys EPSG:28412 --out-sys EPSG:32637

# TAB to TAB, on a real registration in UTM 31N: the points' map pairs as
# cs2cs gives them in the British National Grid (a datum shift), every
# other line as read but the CoordSys line of the old system, which becomes
# the new system's clause as GDAL writes it (a preset, which GDAL does not
# know, leaves it out with a warning).
expect 0 "" -- convert "$data/london.tab" bng.tab --in-sys EPSG:32631 --out-sys EPSG:27700
want_clause=$(gdalsrsinfo -o mapinfo EPSG:27700 | tr -d "'" | sed '/^$/d')
grep -qF "CoordSys $want_clause" bng.tab ||
    fail "TAB to TAB: no CoordSys '$want_clause' of the new system: $(cat bng.tab)"
grep -o '^([^)]*)' "$data/london.tab" | tr -d '()' | tr ',' ' ' >london.points
cs2cs -d 6 EPSG:32631 EPSG:27700 <london.points | awk '{ print $1, $2 }' >want
grep -o '^([^)]*)' bng.tab | tr -d '()' | tr ',' ' ' >got
paste -d ' ' got want london.points | awk '
    { dx = $1 - $3; dy = $2 - $4; mx = $1 - $5; my = $2 - $6
      if (NF != 6 || dx * dx + dy * dy > 1e-6 || mx * mx + my * my < 1e6) bad = 1 }
    END { exit bad || NR != 3 }' || fail "TAB to TAB differs from cs2cs: $(cat bng.tab)"
[ "$(grep -v 'CoordSys' bng.tab | sed 's/^([^)]*)//' | tr -d '\r')" = "$(grep -v '^CoordSys' "$data/london.tab" | sed 's/^([^)]*)//')" ] ||
    fail "TAB to TAB changed more than the map pairs: $(cat bng.tab)"
expect 0 "clause for a preset system is not written" -- \
    convert "$data/london.tab" albers.tab --in-sys EPSG:32631 --out-sys Alb-Syb
grep -q CoordSys albers.tab && fail "a preset's TAB kept the old CoordSys: $(cat albers.tab)"
expect 0 "" -- convert "$data/london.tab" geo.tab --in-sys EPSG:32631 --out-sys "+proj=longlat +datum=WGS84"
expect 0 "" -- convert geo.tab utm.tab --in-sys "+proj=longlat +datum=WGS84" --out-sys EPSG:32631
paste -d ' ' <(grep -o '^([^)]*)' utm.tab | tr -d '()' | tr ',' ' ') london.points | awk '
    { d = ($1 - $3) ^ 2 + ($2 - $4) ^ 2; if (d > 1e-6) bad = 1 } END { exit bad || NR != 3 }' ||
    fail "the TAB round trip does not come back within 1 mm: $(cat utm.tab)"
# Without --in-sys a TAB is read in the system its CoordSys states; a named
# system that is another one is used, with a warning that names both.
expect 0 "" -- convert "$data/london.tab" own.tab --out-sys EPSG:27700
cmp -s own.tab bng.tab || fail "a TAB without --in-sys is not read in its own CoordSys: $(cat own.tab)"
expect 0 "the input system 'EPSG:32632' is not the one the source states" -- \
    convert "$data/london.tab" other.tab --in-sys EPSG:32632 --out-sys EPSG:27700
grep -qF "('CoordSys Earth Projection 8, 104" err.txt || fail "the warning does not name the TAB's own system: $(cat err.txt)"
cmp -s other.tab bng.tab && fail "a named input system was not used"
printf '!table\r\nDefinition Table\r\n  (1,x) (0,0) Label "a"\r\n' >bad.tab
expect 1 "bad.tab:3: not a number: 'x'" -- convert bad.tab bad.out.tab --in-sys EPSG:32631 --out-sys EPSG:27700
[ ! -e bad.out.tab ] || fail "a TAB whose point did not convert was written"

# A pair of map coordinates is in a horizontal system: a vertical or a
# geocentric one is refused naming its kind, and nothing is written.
expect 2 "'EPSG:5773' is a vertical coordinate system" -- \
    convert "$data/gk12.tic" vertical.tic --in-sys EPSG:28412 --out-sys EPSG:5773
expect 2 "'EPSG:4978' is a geocentric coordinate system" -- \
    convert "$data/gk12.tic" geocentric.tic --in-sys EPSG:4978 --out-sys EPSG:32637
[ ! -e vertical.tic ] && [ ! -e geocentric.tic ] || fail "a pair was written in a system of no pairs"
# An @FILE with UTF-8's byte order mark reads as the file without it.
printf '\357\273\277' >bom.prj
cat "$data/gk12.prj" >>bom.prj
expect 0 "" -- convert "$data/gk12.tic" bom.tic --in-sys @bom.prj --out-sys EPSG:32637
expect 0 "" -- convert "$data/gk12.tic" plain.tic --in-sys "@$data/gk12.prj" --out-sys EPSG:32637
same bom.tic plain.tic

# An unknown system is a usage error with its text, and nothing is written.
for entry in "EPSG:999999|EPSG:32637|EPSG:999999" "EPSG:28412|Nowhere Zone 99|Nowhere Zone 99" \
    "@missing.prj|EPSG:32637|missing.prj" "+proj=nowhere|EPSG:32637|+proj=nowhere"; do
    IFS='|' read -r in out name <<<"$entry"
    for source in "$data/gk12.tic:none.tic" "$data/gk12.rsf:none.rsf" "gk12.poly:none.poly" \
        "$data/london.tab:none.tab"; do
        expect 2 "$name" -- convert "${source%%:*}" "${source#*:}" --in-sys "$in" --out-sys "$out"
        [ ! -e "${source#*:}" ] || fail "$in to $out: ${source#*:} was written"
    done
done

# A point PROJ cannot convert names its line; the rows before it are kept.
printf '2 2\r\n"1" 88 102.5 0.00 5600000 12400000 0.00 1\r\n"2" 1 2 0.00 0 42500000 0.00 1\r\n' >far.rsf
expect 1 "far.rsf:3: cannot reproject the point 42500000 0" -- \
    convert far.rsf far.out.rsf --in-sys EPSG:28412 --out-sys EPSG:32637
[ "$(wc -l <far.out.rsf)" -eq 2 ] || fail "the rows before the bad one were not kept: $(cat far.out.rsf)"

# The systems command: the presets, and PROJ's systems by name with codes.
"$KETROVA" systems >list.txt || fail "ketrova systems failed"
[ "$(wc -l <list.txt)" -eq 26 ] || fail "ketrova systems lists $(wc -l <list.txt) presets, not 26"
grep -q '^GK Zone 12 ' list.txt || fail "ketrova systems lacks GK Zone 12"
grep -q '^Alb-Syb ' list.txt || fail "ketrova systems lacks Alb-Syb"
"$KETROVA" systems PULKOVO >list.txt || fail "ketrova systems PULKOVO failed"
grep -q '^EPSG:28412 .*Pulkovo 1942 / Gauss-Kruger zone 12$' list.txt ||
    fail "ketrova systems PULKOVO lacks EPSG:28412: $(head -3 list.txt)"
! grep -q 'WGS 84 / UTM' list.txt || fail "ketrova systems PULKOVO lists what it does not match"
# A QGIS .points file into a .points file: the map X and Y as cs2cs gives
# them, the pixel columns as read, a #CRS line of the new system; and back.
cp "$TEST_DATA/points/allmaps_gcps-qgis.points" geo.points
expect 0 "" -- convert geo.points utm.points --in-sys EPSG:4326 --out-sys EPSG:32633
grep -q '^#CRS: PROJCRS\["WGS 84 / UTM zone 33N"' utm.points || fail ".points: no #CRS of UTM 33N"
sed -n 's/^\([-0-9.]*\),\([-0-9.]*\),.*/\2 \1/p' geo.points >geo.pairs
cs2cs -d 6 EPSG:4326 EPSG:32633 <geo.pairs | awk '{ print $1, $2 }' >want
sed -n 's/^\([-0-9.]*\),\([-0-9.]*\),\([-0-9.]*\),\([-0-9.]*\),.*/\1 \2 \3 \4/p' utm.points >got
grep -E '^-?[0-9]' geo.points | cut -d, -f3,4 | tr ',' ' ' >pixels
paste -d ' ' got want pixels | awk '
    { dx = $1 - $5; dy = $2 - $6
      if (NF != 8 || dx * dx + dy * dy > 1e-6 || $3 != $7 || $4 != $8) bad = 1 }
    END { exit bad || NR != 5 }' || fail ".points to .points differs from cs2cs: $(cat utm.points)"
expect 0 "" -- convert utm.points back.points --in-sys EPSG:32633 --out-sys EPSG:4326
paste -d ' ' <(grep -E '^-?[0-9]' back.points | cut -d, -f1,2 | tr ',' ' ') \
    <(grep -E '^-?[0-9]' geo.points | cut -d, -f1,2 | tr ',' ' ') |
    awk '{ if (($1 - $3) ^ 2 + ($2 - $4) ^ 2 > 1e-14) bad = 1 } END { exit bad || NR != 5 }' ||
    fail "the .points round trip does not come back: $(cat back.points)"
# Its "#CRS:" line is the input system when none is named.
expect 0 "" -- convert utm.points own.points --out-sys EPSG:4326
cmp -s own.points back.points || fail "a .points without --in-sys is not read in its #CRS: $(cat own.points)"

finish
