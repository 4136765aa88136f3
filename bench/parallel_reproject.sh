#!/usr/bin/env bash
# Three TIC to TIC reprojections started at once beside one alone: a
# reprojection of a TIC uses no scratch file and so takes no scratch lock,
# and on three free cores the three take about the time of one. Three
# rounds; the best of each and the ratio (target: at most about 1.2 on a
# machine with three idle cores).
# Usage: bench/parallel_reproject.sh [RECORDS]   (default 500000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/default"
records=${1:-500000}
cmake --build "$build" --target ketrova make_zone_tic >/dev/null
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    work=$(mktemp -d -p /dev/shm)
else
    work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT
"$build/make_zone_tic" "$records" 12 >"$work/zone.tic"
run() {
    "$build/ketrova" convert "$work/zone.tic" "$work/out$1.tic" --in-sys "GK Zone 12" \
        --out-sys Alb-Syb --geodb "$root/data/geocalc.dat"
}
now() { date +%s%N; }
one_best="" three_best="" ratio_best=""
for round in 1 2 3; do
    start=$(now)
    run 0
    one=$((($(now) - start) / 1000))
    start=$(now)
    run 1 &
    run 2 &
    run 3 &
    wait
    three=$((($(now) - start) / 1000))
    for i in 1 2 3; do cmp -s "$work/out0.tic" "$work/out$i.tic" || {
        echo "run $i wrote other bytes" >&2
        exit 1
    }; done
    if [ -z "$one_best" ] || [ "$one" -lt "$one_best" ]; then one_best=$one; fi
    if [ -z "$three_best" ] || [ "$three" -lt "$three_best" ]; then three_best=$three; fi
    ratio=$((three * 1000 / one))
    if [ -z "$ratio_best" ] || [ "$ratio" -lt "$ratio_best" ]; then ratio_best=$ratio; fi
    awk -v n="$round" -v o="$one" -v t="$three" 'BEGIN {
        printf "round %d: one %.3f s, three at once %.3f s, ratio %.2f\n", n, o / 1e6, t / 1e6, t / o }'
done
awk -v o="$one_best" -v t="$three_best" -v c="$(nproc)" -v r="$records" -v b="$ratio_best" '
BEGIN {
    printf "%d records, %d cores: one %.3f s, three at once %.3f s (bests): %.2f times one\n",
        r, c, o / 1e6, t / 1e6, t / o
    printf "best round: %.2f times one\n", b / 1000 }'
