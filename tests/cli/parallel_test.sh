#!/usr/bin/env bash
# Eight runs at once: sharing the default scratch file they take turns and
# all write what they write alone; with scratch files of their own they run
# side by side, just as correct.
. "$(dirname "$0")/common.sh"

export TMPDIR=$work/tmp
mkdir -p "$TMPDIR" alone shared own

# Eight different registrations and grids, so that a mixed-up scratch file
# shows in the output.
for i in 1 2 3 4; do
    sed "s/7391520.25/739152$i.25/g" "$TEST_DATA/tab/sheet_4pt.tab" >"reg$i.tab"
    sed "s/ 0.5  -0.25/ 0.5$i  -0.25/" "$TEST_DATA/ggt/grid21.ggt" >"grid$i.ggt"
done
jobs=(reg1.tab:rsf reg2.tab:tic reg3.tab:rsf reg4.tab:tic
      grid1.ggt:rsf grid2.ggt:rsf grid3.ggt:poly grid4.ggt:tic)

run() {  # source extension folder [scratch]
    local source=$1 extension=$2 folder=$3
    shift 3
    "$KETROVA" convert "$source" "$folder/${source%.*}.$extension" --grid-size 2 "$@"
}

for job in "${jobs[@]}"; do
    run "${job%%:*}" "${job##*:}" alone || fail "alone: $job"
done

for round in 1 2 3; do
    pids=()
    for job in "${jobs[@]}"; do
        run "${job%%:*}" "${job##*:}" shared & pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || fail "shared scratch, round $round: a run failed"; done
    diff -r alone shared >/dev/null || fail "shared scratch, round $round: outputs differ"
    rm -f shared/*

    pids=()
    n=0
    for job in "${jobs[@]}"; do
        n=$((n + 1))
        rm -f "$work/scratch$n.temp"  # a --scratch file must not exist yet
        run "${job%%:*}" "${job##*:}" own --scratch "$work/scratch$n.temp" & pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || fail "own scratch, round $round: a run failed"; done
    diff -r alone own >/dev/null || fail "own scratch, round $round: outputs differ"
    rm -f own/*
done

finish
