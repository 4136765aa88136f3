#!/usr/bin/env bash
# GGT to TIC, RSF and POLY on a generated grid beside `cat` of the same
# file, in one run: three rounds, each run once a round, the best of three
# for each, its ratio to cat's best, and the peak memory at half the side
# and at the whole (flat memory: the two agree).
# Usage: bench/ggt_bench.sh [SIDE] (default 1000, about 45 MB)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/default"
side="${1:-1000}"
cmake --build "$build" --target ketrova make_ggt >/dev/null

# No blanks in the folder name: the conversions are passed as words.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    work=$(mktemp -d -p /dev/shm)
else
    work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT
"$build/make_ggt" "$side" >"$work/grid.ggt"
"$build/make_ggt" $((side / 2)) >"$work/half.ggt"
bytes=$(stat -c %s "$work/grid.ggt")
megabytes=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }')
echo "grid: $side x $side nodes, $megabytes MB"

micros() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
peak_kb() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}
# The conversion to TARGET of GRID (grid or half), as arguments.
conversion() {
    echo "$build/ketrova" convert "$work/$2.ggt" "$work/out.$1" --grid-size 10 \
        --scratch "$work/ketrova.temp"
}

declare -A best
for round in 1 2 3; do
    line="round $round:"
    for what in cat tic rsf poly; do
        if [ "$what" = cat ]; then
            us=$(micros cat "$work/grid.ggt")
        else
            # shellcheck disable=SC2046
            us=$(micros $(conversion "$what" grid))
        fi
        if [ -z "${best[$what]:-}" ] || [ "$us" -lt "${best[$what]}" ]; then best[$what]=$us; fi
        line+=$(awk -v w="$what" -v us="$us" 'BEGIN { printf " %s %.3f s", w, us / 1e6 }')
    done
    echo "$line"
done

printf '%-6s %8s %8s %8s %14s %14s\n' run seconds "MB/s" "x cat" "peak KB half" "peak KB whole"
for what in cat tic rsf poly; do
    if [ "$what" = cat ]; then
        half=$(peak_kb cat "$work/half.ggt")
        whole=$(peak_kb cat "$work/grid.ggt")
    else
        # shellcheck disable=SC2046
        half=$(peak_kb $(conversion "$what" half))
        # shellcheck disable=SC2046
        whole=$(peak_kb $(conversion "$what" grid))
    fi
    awk -v w="$what" -v us="${best[$what]}" -v c="${best[cat]}" -v m="$megabytes" \
        -v h="$half" -v g="$whole" 'BEGIN {
        printf "%-6s %8.3f %8.0f %8.1f %14d %14d\n", w, us / 1e6, m / (us / 1e6), us / c, h, g }'
done
echo "targets: each at most 22 times cat; before this work TIC 0.84 s, RSF 0.83 s, POLY 1.43 s"
echo "on the development machine, so at most 0.34, 0.33 and 0.57 s there; peaks that agree."
