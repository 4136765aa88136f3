#!/usr/bin/env bash
# The window's batch against the command line's: 40,000 small MapInfo
# registrations to TIC, once through `ketrova convert --batch` and once
# through the window (offscreen, Begin pressed, until its summary shows),
# both with one worker per core, in one run.
# Usage: bench/batch_window.sh [FILES]   (default 40000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
files=${1:-40000}
build="$root/build/default"
if [ ! -f "$build/build.ninja" ]; then
    "$root/scripts/bootstrap"
    (cd "$root" && cmake --preset default >/dev/null)
fi
cmake --build "$build" --target ketrova batch_window >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"
for ((i = 0; i < files; i++)); do
    cp "$root/samples/sheet1.tab" "$work/in/sheet$i.tab"
done
export TMPDIR="$work"

fresh() { rm -rf "$work/out" && mkdir "$work/out"; }

fresh
"$build/ketrova" convert "$work/in/sheet0.tab" "$work/out/x.tic" --batch 2>/dev/null  # warm
fresh
start=$(date +%s%N)
"$build/ketrova" convert "$work/in/sheet0.tab" "$work/out/x.tic" --batch 2>/dev/null
end=$(date +%s%N)
cli_s=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
fresh
read -r window_s status < <("$build/batch_window" "$work/in/sheet0.tab" "$work/out" 2>/dev/null)

awk -v n="$files" -v c="$cli_s" -v w="$window_s" -v s="$status" 'BEGIN {
    printf "files: %d (window: %s)\n", n, s
    printf "command line  %7.3f s\n", c
    printf "window        %7.3f s\n", w
    printf "the window takes %.2f times the command line'"'"'s time (target: at most 1.2)\n", (c > 0 ? w / c : 0)
}'
