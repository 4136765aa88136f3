#!/usr/bin/env bash
# Batch throughput: 10,000 small MapInfo registrations to TIC in one batch,
# on one worker and on four, beside `cp -r` of the same folder into a fresh
# folder (the floor: one read and one write per file), in one run: three
# rounds of the three in turn, the best time of each. Then
# the kernel's own floor for making that many small files in one folder on
# one thread and on four (bench/create_floor.cpp, built here with g++ -O2
# -march=native), which bounds what four workers can gain; and, where
# strace runs, the system calls a file of ketrova and of cp. All of it twice:
# in memory (/dev/shm, where the other benches work, so that the figures
# are the program's and the kernel's, not the disk's) and on the disk (the
# folder of $TMPDIR, or /tmp), where ext4's folder lock bounds the workers.
# Usage: bench/batch_tab.sh [FILES]   (default 10000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
files=${1:-10000}
build="$root/build/default"
if [ ! -f "$build/build.ninja" ]; then
    "$root/scripts/bootstrap"
    (cd "$root" && cmake --preset default >/dev/null)
fi
cmake --build "$build" --target ketrova >/dev/null

g++ -std=c++20 -O2 -march=native -pthread -o "$root/build/default/create_floor" \
    "$root/bench/create_floor.cpp"

measure_in() {  # PLACE LABEL: the whole comparison in a new folder under PLACE
work=$(mktemp -d -p "$1")
mkdir "$work/in"
echo "$2 ($work):"
sample="$root/samples/sheet1.tab"
for ((i = 0; i < files; i++)); do
    cp "$sample" "$work/in/sheet$i.tab"
done

seconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}

batch() {  # JOBS FOLDER: one batch into a new folder
    rm -f "$work/scratch.temp"
    mkdir "$work/$2"
    "$build/ketrova" convert "$work/in/sheet0.tab" "$work/$2/x.tic" --batch --jobs "$1" \
        --scratch "$work/scratch.temp" 2>"$work/batch.err" || { cat "$work/batch.err" >&2; exit 1; }
}

# Every contender writes into a folder of its own that nothing was ever
# removed from: ext4 makes files more slowly just after many were removed.
# Three rounds, the contenders in turn within each; the best of each.
sync
batch 1 warm  # the sources into the page cache, for every contender alike
best() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }
one_s="" four_s="" copy_s=""
for round in 1 2 3; do
    one_s=$(best "$one_s" "$(seconds batch 1 "out1_$round")")
    four_s=$(best "$four_s" "$(seconds batch 4 "out4_$round")")
    copy_s=$(best "$copy_s" "$(seconds cp -r "$work/in" "$work/copy_$round")")
done
converted=$(find "$work/out1_1" -name '*.tic' | wc -l)
mkdir "$work/floor1" "$work/floor4"
floor1_s=$("$build/create_floor" "$work/floor1" "$files" 1)
floor4_s=$("$build/create_floor" "$work/floor4" "$files" 4)

awk -v n="$files" -v one="$one_s" -v four="$four_s" -v c="$copy_s" -v made="$converted" 'BEGIN {
    printf "files: %d, converted: %d\n", n, made
    printf "ketrova --jobs 1  %7.3f s  %8.0f files/s\n", one, (one > 0 ? n / one : 0)
    printf "ketrova --jobs 4  %7.3f s  %8.0f files/s\n", four, (four > 0 ? n / four : 0)
    printf "cp -r             %7.3f s  %8.0f files/s\n", c, (c > 0 ? n / c : 0)
    printf "--jobs 4 is %.2f times as fast as --jobs 1 (target: at least 2.5)\n", (four > 0 ? one / four : 0)
    printf "--jobs 1 takes %.2f times the time of cp -r (target: at most 1.5)\n", (c > 0 ? one / c : 0)
}'
awk -v one="$floor1_s" -v four="$floor4_s" 'BEGIN {
    printf "outputs alone (create_floor): 1 thread %.3f s, 4 threads %.3f s: %.2f times as fast\n",
        one, four, (four > 0 ? one / four : 0)
}'

rm -rf "$work"
}

cleanup() { [ -n "${work:-}" ] && rm -rf "$work"; }
trap cleanup EXIT
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    measure_in /dev/shm "in memory"
fi
measure_in "${TMPDIR:-/tmp}" "on the disk"
# The system calls, in a last folder on the disk.
work=$(mktemp -d -p "${TMPDIR:-/tmp}")
mkdir "$work/in"
for ((i = 0; i < files; i++)); do
    cp "$sample" "$work/in/sheet$i.tab"
done

# System calls a file, counted over the whole run and divided by the files
# (the few of start-up and of the walk over the folder round away).
if command -v strace >/dev/null && strace -f -c -o /dev/null true 2>/dev/null; then
    per_file() {  # LABEL COMMAND...: the calls made about once a file or more
        local label=$1
        shift
        strace -f -c -o "$work/strace.txt" "$@" >/dev/null 2>&1 || { echo "strace of $label failed" >&2; return; }
        # Columns: % time, seconds, usecs/call, calls, [errors], name.
        awk -v n="$files" -v label="$label" '
            $4 ~ /^[0-9]+$/ && $NF != "total" && $4 / n >= 0.5 {
                list = list sprintf(" %s %.1f", $NF, $4 / n)
                sum += $4 / n
            }
            END { printf "%-18s %5.1f calls a file:%s\n", label, sum, list }' "$work/strace.txt"
    }
    rm -f "$work/scratch.temp"
    mkdir "$work/traced"
    per_file "ketrova --jobs 1" "$build/ketrova" convert "$work/in/sheet0.tab" "$work/traced/x.tic" \
        --batch --jobs 1 --scratch "$work/scratch.temp"
    per_file "cp -r" cp -r "$work/in" "$work/traced_copy"
fi
