#!/usr/bin/env bash
# TIC to RSF beside a plain C++ program that writes the same bytes
# (bench/tic_rsf_reference.cpp, built here with g++ -O2 -march=native) and
# cat of the same file, in one run. The two outputs are compared byte for
# byte first. Three rounds, ketrova and the reference taking turns; each
# figure is the best of its three, and the ratio is taken of the bests.
# Usage: bench/tic_to_rsf.sh [POINTS]   (default 4000000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
points=${1:-4000000}
build="$root/build/default"
if [ ! -f "$build/build.ninja" ]; then
    "$root/scripts/bootstrap"
    (cd "$root" && cmake --preset default >/dev/null)
fi
cmake --build "$build" --target ketrova make_tic >/dev/null

# In memory where there is room, so that the disk's write-back does not
# blur a figure of one core's work.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    work=$(mktemp -d -p /dev/shm)
else
    work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -march=native -o "$work/reference" "$root/bench/tic_rsf_reference.cpp"
"$build/make_tic" "$points" >"$work/in.tic"
bytes=$(stat -c %s "$work/in.tic")

"$build/ketrova" convert "$work/in.tic" "$work/out.rsf"
"$work/reference" "$work/in.tic" "$work/reference.rsf"
if ! cmp -s "$work/out.rsf" "$work/reference.rsf"; then
    echo "the reference wrote other bytes than ketrova: no comparison" >&2
    exit 1
fi

# Wall-clock microseconds of one run of a command.
micros() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}

k_best="" r_best="" c_best=""
lower() { if [ -z "$1" ] || [ "$2" -lt "$1" ]; then echo "$2"; else echo "$1"; fi; }
for round in 1 2 3; do
    k=$(micros "$build/ketrova" convert "$work/in.tic" "$work/out.rsf")
    r=$(micros "$work/reference" "$work/in.tic" "$work/reference.rsf")
    c=$(micros cat "$work/in.tic")
    k_best=$(lower "$k_best" "$k")
    r_best=$(lower "$r_best" "$r")
    c_best=$(lower "$c_best" "$c")
    awk -v n="$round" -v k="$k" -v r="$r" 'BEGIN {
        printf "round %d: ketrova %.3f s, reference %.3f s, ratio %.2f\n", n, k / 1e6, r / 1e6, k / r }'
done
/usr/bin/time -f '%M' -o "$work/peak" "$build/ketrova" convert "$work/in.tic" "$work/out.rsf"
peak_kib=$(cat "$work/peak")

awk -v b="$bytes" -v k="$k_best" -v r="$r_best" -v c="$c_best" -v m="$peak_kib" -v n="$points" '
function rate(us) { return us > 0 ? b / us : 0 }
BEGIN {
    printf "input: %d points, %.1f MB\n", n, b / 1e6
    printf "ketrova    %7.3f s  %7.1f MB/s  peak memory %d KiB\n", k / 1e6, rate(k), m
    printf "reference  %7.3f s  %7.1f MB/s\n", r / 1e6, rate(r)
    printf "cat        %7.3f s  %7.1f MB/s\n", c / 1e6, rate(c)
    printf "ketrova / reference: %.2f (target at most 1.30); peak %s 10240 KiB\n", k / r,
        m < 10240 ? "under" : "NOT under"
}'
