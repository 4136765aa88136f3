#!/usr/bin/env bash
# Memory of a batch against the number of files: the peak resident size of
# an RSF to POLY batch over folders of 10,000 and FILES (default 1,000,000)
# one-point RSF files, with --jobs 1 and --jobs 4. A batch reads the
# folder one at a time and keeps a few dozen bytes a name, so the figures
# should barely move with the count and stay far under 100 MB.
# Usage: bench/batch_memory.sh [FILES]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
files=${1:-1000000}
build="$root/build/default"
if [ ! -f "$build/build.ninja" ]; then
    "$root/scripts/bootstrap"
    (cd "$root" && cmake --preset default >/dev/null)
fi
cmake --build "$build" --target ketrova >/dev/null
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (GNU time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

peak_kb() {  # FOLDER JOBS
    rm -rf "$work/out" && mkdir "$work/out"
    /usr/bin/time -f '%M' -o "$work/rss" "$build/ketrova" convert "$1/p0000000.rsf" \
        "$work/out/x.poly" --batch --jobs "$2" 2>/dev/null
    cat "$work/rss"
}

for count in 10000 "$files"; do
    folder="$work/in$count"
    mkdir "$folder"
    # Long names, as real archives have them, make the listing count.
    (cd "$folder" && seq -f 'p%07g.rsf' 0 $((count - 1)) |
        xargs -n 1000 sh -c 'for f; do printf "2 1\r\n\"1\" 1 2 0 3 4 0 1\r\n" >"$f"; done' sh)
    for jobs in 1 4; do
        printf '%8d files  --jobs %d  peak %7d kB\n' "$count" "$jobs" "$(peak_kb "$folder" "$jobs")"
    done
    rm -rf "$folder"
done
