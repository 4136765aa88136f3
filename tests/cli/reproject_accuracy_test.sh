#!/usr/bin/env bash
# Every zone into every Albers system agrees with PROJ's cs2cs, given the
# same two definitions from the shipped database, to 1 mm.
set -euo pipefail
: "${KETROVA:?}" "${SOURCE_ROOT:?}"
command -v cs2cs >/dev/null || { echo "cs2cs (proj-bin) is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
database="$SOURCE_ROOT/data/geocalc.dat"
definition() { sed -n "s/^SYSTEM \"$1\" //p" "$database"; }

outputs=("Alb-West:Albers - Europe" "Alb-Syb:Albers - Syberia" "Alb-East:Albers - FarEast")
failures=0
for zone in $(seq 6 28); do
    name=$(printf 'GK Zone %02d' "$zone")
    middle=$((zone * 1000000 + 500000))
    # Four points of the zone, west and east of its meridian, south to north.
    printf '%d 5300000 %d 6400000\r\n%d 7500000 %d 4900000\r\n' \
        $((middle - 150000)) "$middle" $((middle + 180000)) $((middle + 50000)) >"$work/zone.tic"
    tr -d '\r' <"$work/zone.tic" | awk '{ print $1, $2; print $3, $4 }' >"$work/points"
    for output in "${outputs[@]}"; do
        entry=${output%%:*}
        system=${output#*:}
        "$KETROVA" convert "$work/zone.tic" "$work/out.tic" --in-sys "$name" --out-sys "$entry" \
            --geodb "$database" --both-pairs
        cs2cs -f %.6f $(definition "$name") +to $(definition "$system") <"$work/points" |
            awk '{ print $1, $2 }' >"$work/reference"
        tr -d '\r' <"$work/out.tic" | awk '{ print $1, $2; print $3, $4 }' |
            paste -d ' ' - "$work/reference" | awk -v pair="$name to $entry" '
                { dx = $1 - $3; dy = $2 - $4; if (dx < 0) dx = -dx; if (dy < 0) dy = -dy
                  if (NF != 4 || dx > 0.001 || dy > 0.001) { print pair ": " $0; bad = 1 } }
                END { exit bad }' || failures=$((failures + 1))
    done
done
[ "$failures" -eq 0 ] || { echo "FAIL: $failures pairs differ from cs2cs" >&2; exit 1; }
echo "reproject accuracy: 69 pairs within 1 mm of cs2cs"
