#!/usr/bin/env bash
# Start-up and the libraries each conversion loads. `ketrova --version`
# beside `true`: RUNS runs of each in turn, the medians and their ratio,
# three rounds; then the same from a shell loop and from perf stat. Then,
# for one conversion of each kind on the sample
# files, which of PROJ, GDAL, expat and libjpeg-turbo the dynamic loader
# brought in (LD_DEBUG=files, no test build involved).
# Usage: bench/startup.sh [RUNS]   (default 500)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/default"
runs=${1:-500}
cmake --build "$build" --target ketrova >/dev/null
ketrova="$build/ketrova"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each run of ketrova --version followed by one of /bin/true, RUNS times
# (bench/spawn_pair.c, built here), so that both see the machine in the
# same state; the medians and their ratio, three rounds.
gcc -O2 -o "$work/spawn_pair" "$root/bench/spawn_pair.c"
for round in 1 2 3; do
    printf 'round %d: ' "$round"
    "$work/spawn_pair" "$runs" "$ketrova" --version -- /bin/true
done
echo "(target: a ratio of at most 1.30)"

# The same from the shell: RUNS invocations in a loop, the best of three
# rounds of each (the shell's fork adds the same to both).
batch_micros() {
    local start end
    start=$(date +%s%N)
    for ((i = 0; i < runs; ++i)); do "$@" >/dev/null; done
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
k_best="" t_best=""
for round in 1 2 3; do
    k=$(batch_micros "$ketrova" --version)
    # /bin/true, a process like ketrova: bash's builtin would start none.
    t=$(batch_micros /bin/true)
    if [ -z "$k_best" ] || [ "$k" -lt "$k_best" ]; then k_best=$k; fi
    if [ -z "$t_best" ] || [ "$t" -lt "$t_best" ]; then t_best=$t; fi
done
awk -v k="$k_best" -v t="$t_best" -v r="$runs" 'BEGIN {
    printf "shell loop, best of three: ketrova --version %.0f us, true %.0f us a run: %.2f\n",
        k / r, t / r, k / t }'

# perf stat, where it runs, counts the same without the shell's own forks,
# beside a C++ program that prints one line: what loading libstdc++ alone
# costs, the floor for any program linked to it.
if command -v perf >/dev/null && perf stat -r 2 /bin/true >/dev/null 2>&1; then
    printf '#include <iostream>\nint main() { std::cout << "hello" << std::endl; }\n' >"$work/hello.cpp"
    g++ -O2 -o "$work/hello" "$work/hello.cpp"
    elapsed() { perf stat -r "$runs" "$@" 2>&1 >/dev/null | awk '/seconds time elapsed/ { print $1 * 1e6 }'; }
    for round in 1 2 3; do
        k=$(elapsed "$ketrova" --version)
        t=$(elapsed /bin/true)
        h=$(elapsed "$work/hello")
        awk -v n="$round" -v k="$k" -v t="$t" -v h="$h" 'BEGIN {
            printf "perf stat round %d: ketrova --version %.0f us, true %.0f us, ratio %.2f;", n, k, t, k / t
            printf " C++ hello %.0f us, ratio %.2f to true\n", h, h / t }'
    done
fi

# Which field libraries a run loads.
loaded() {
    LD_DEBUG=files "$@" 2>&1 >/dev/null | awk '
        /file=.*libproj/ { p = 1 } /file=.*(libgdal|gdal_plugin|ketrova_gdal)/ { g = 1 }
        /file=.*libexpat/ { e = 1 } /file=.*libturbojpeg/ { j = 1 }
        END { printf "%s %s %s %s", p ? "PROJ" : "-", g ? "GDAL" : "-", e ? "expat" : "-", j ? "jpeg" : "-" }'
}
s="$root/samples"
printf '%-34s %s\n' "run" "libraries loaded (PROJ GDAL expat libjpeg-turbo)"
check() {
    local name=$1
    shift
    printf '%-34s %s\n' "$name" "$(loaded "$@")"
}
check "--version" "$ketrova" --version
check "TIC to RSF" "$ketrova" convert "$s/sheet1.tic" "$work/a.rsf"
check "GGT to POLY" "$ketrova" convert "$s/sheet7.ggt" "$work/a.poly" --scratch "$work/s1"
check "TIC to TIC, reprojected" "$ketrova" convert "$s/zone12.tic" "$work/b.tic" \
    --in-sys "GK Zone 12" --out-sys Alb-Syb
check "TAB to TFW" "$ketrova" convert "$s/sheet1.tab" "$work/a.tfw" --pixel-size 35 \
    --scratch "$work/s2"
check "MET (ODL) to RSF" "$ketrova" convert "$s/aster_scene.met" "$work/b.rsf" --scratch "$work/s3"
xmls=("$root"/tests/data/met/*.hdf.xml)
xml=${xmls[0]}
check "MET (ECS XML) to POLY" "$ketrova" convert "$xml" "$work/c.poly" --scratch "$work/s4"
