#!/usr/bin/env bash
# Reprojection speed: a TIC of RECORDS records (default 1,000,000) in zone 12
# reprojected into "Alb-Syb" by ketrova, beside cs2cs transforming the same
# points with the same two definitions, and the reprojection's arithmetic
# (ReprojectPairs per record through the GeoCalc layer, no files) beside
# PROJ's own proj_trans_generic on those points, and the whole run beside a
# plain program that reads, converts in blocks and writes the same bytes,
# all in one run. Prints
# points per second, the ratios, and ketrova's peak memory at a tenth of the
# records and at all of them (flat memory: the two agree). Then the same
# points as EPSG:28412 into EPSG:32637 (Pulkovo 1942 to WGS 84 UTM 37N, a
# datum shift through PROJ's own operation) by ketrova, cs2cs and the
# layer beside proj_trans_generic.
#   bench/reproject_bench.sh [BUILD-FOLDER] [RECORDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/default}"
records="${2:-1000000}"
for program in ketrova make_zone_tic reproject_layer reproject_reference; do
    [ -x "$build/$program" ] || { echo "build $build/$program first" >&2; exit 2; }
done
command -v cs2cs >/dev/null || { echo "cs2cs (proj-bin) is missing" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time (package time) is missing" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
database="$root/data/geocalc.dat"
definition() { sed -n "s/^SYSTEM \"$1\" //p" "$database"; }
source_definition=$(definition "GK Zone 12")
target_definition=$(definition "Albers - Syberia")

"$build/make_zone_tic" "$records" 12 >"$work/zone.tic"
"$build/make_zone_tic" $((records / 10)) 12 >"$work/tenth.tic"
# cs2cs reads one point a line, already whole numbers as ketrova reads them.
tr -d '\r' <"$work/zone.tic" |
    awk 'function r(v) { return sprintf("%.0f", v) } { print r($1), r($2); print r($3), r($4) }' \
        >"$work/points"
points=$((records * 2))

# seconds and peak kilobytes of a command, its output thrown away
measure() { /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null && cat "$work/time"; }

# Both pairs, so that ketrova converts every point cs2cs does.
reproject=(--in-sys "GK Zone 12" --out-sys Alb-Syb --geodb "$database" --both-pairs)
read -r _ tenth_kb < <(measure "$build/ketrova" convert "$work/tenth.tic" "$work/out.tic" \
    "${reproject[@]}")
read -r ketrova_seconds ketrova_kb < <(measure "$build/ketrova" convert "$work/zone.tic" \
    "$work/out.tic" "${reproject[@]}")
read -r cs2cs_seconds cs2cs_kb < <(measure cs2cs -f %.6f $source_definition +to \
    $target_definition "$work/points")
read -r layer_seconds generic_seconds _ < <("$build/reproject_layer" "$work/zone.tic" \
    "$database" "$source_definition" "$target_definition")

awk -v n="$points" -v k="$ketrova_seconds" -v c="$cs2cs_seconds" -v g="$generic_seconds" \
    -v l="$layer_seconds" \
    -v km="$ketrova_kb" -v tm="$tenth_kb" -v cm="$cs2cs_kb" -v records="$records" 'BEGIN {
    printf "records: %d (%d points), zone 12 to Alb-Syb\n", records, n
    printf "ketrova convert         %7.2f s  %12.0f points/s  peak %6.1f MB\n", k, n / k, km / 1024
    printf "cs2cs                   %7.2f s  %12.0f points/s  peak %6.1f MB\n", c, n / c, cm / 1024
    printf "ReprojectPairs, no files %7.2f s  %12.0f points/s\n", l, n / l
    printf "proj_trans_generic      %7.2f s  %12.0f points/s\n", g, n / g
    printf "ketrova faster than cs2cs: %.2f times (target: at least 3)\n", c / k
    printf "ReprojectPairs / proj_trans_generic: %.2f\n", l / g
    printf "whole ketrova run / proj_trans_generic: %.2f (files read and written besides)\n", k / g
    printf "ketrova peak memory at a tenth of the records: %.1f MB, at all: %.1f MB\n", tm / 1024, km / 1024
}'

# The whole run beside its floor: a plain program that reads the same TIC,
# converts it with proj_trans_generic a block at a time and writes the same
# bytes (bench/reproject_reference.cpp). The bytes are compared first; then
# three rounds of the two in turn, the best of each.
against_reference() {  # LABEL SOURCE-DEF TARGET-DEF KETROVA-OPTION...
    local label=$1 from=$2 to=$3
    shift 3
    "$build/reproject_reference" "$work/zone.tic" "$work/reference.tic" "$from" "$to" >/dev/null
    "$build/ketrova" convert "$work/zone.tic" "$work/out.tic" "$@"
    cmp -s "$work/reference.tic" "$work/out.tic" || {
        echo "$label: ketrova and the reference wrote other bytes" >&2
        exit 1
    }
    local k_best="" r_best="" k r
    for round in 1 2 3; do
        read -r k _ < <(measure "$build/ketrova" convert "$work/zone.tic" "$work/out.tic" "$@")
        r=$("$build/reproject_reference" "$work/zone.tic" "$work/reference.tic" "$from" "$to")
        k_best=$(awk -v a="$k_best" -v b="$k" 'BEGIN { print (a == "" || b < a) ? b : a }')
        r_best=$(awk -v a="$r_best" -v b="$r" 'BEGIN { print (a == "" || b < a) ? b : a }')
    done
    awk -v label="$label" -v k="$k_best" -v r="$r_best" 'BEGIN {
        printf "%s: ketrova %.2f s, the reference %.2f s (same bytes): %.2f (target: at most 1.4)\n",
            label, k, r, k / r }'
}
against_reference "zone 12 to Alb-Syb" "$source_definition" "$target_definition" "${reproject[@]}"

# Any two systems: codes, with a datum shift. cs2cs takes EPSG:28412's
# northing first, as its definition states; ketrova the files' east first.
awk '{ print $2, $1 }' "$work/points" >"$work/points-north-first"
codes=(--in-sys EPSG:28412 --out-sys EPSG:32637 --both-pairs)
read -r codes_seconds _ < <(measure "$build/ketrova" convert "$work/zone.tic" "$work/out.tic" \
    "${codes[@]}")
read -r codes_cs2cs_seconds _ < <(measure cs2cs -f %.6f EPSG:28412 EPSG:32637 \
    "$work/points-north-first")
read -r codes_layer_seconds codes_generic_seconds _ < <("$build/reproject_layer" \
    "$work/zone.tic" "$database" EPSG:28412 EPSG:32637 EPSG:28412 EPSG:32637)
awk -v n="$points" -v k="$codes_seconds" -v c="$codes_cs2cs_seconds" \
    -v l="$codes_layer_seconds" -v g="$codes_generic_seconds" 'BEGIN {
    printf "EPSG:28412 to EPSG:32637 (datum shift)\n"
    printf "ketrova convert         %7.2f s  %12.0f points/s\n", k, n / k
    printf "cs2cs                   %7.2f s  %12.0f points/s\n", c, n / c
    printf "ReprojectPairs, no files %7.2f s  %12.0f points/s\n", l, n / l
    printf "proj_trans_generic      %7.2f s  %12.0f points/s\n", g, n / g
    printf "ReprojectPairs / proj_trans_generic: %.2f\n", l / g
}'
against_reference "EPSG:28412 to EPSG:32637" EPSG:28412 EPSG:32637 "${codes[@]}"
