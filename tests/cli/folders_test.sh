#!/usr/bin/env bash
# Conversions that write into a folder (LND scenes, band files, a batch,
# --batch-dir) make it when it is missing, like mkdir -p; one that writes a
# single file does not, and a path component that is a file is an error
# naming it.
. "$(dirname "$0")/common.sh"

mkdir tabs && cp "$TEST_DATA/tab/sheet_4pt.tab" tabs/a.tab
cp "$TEST_DATA/lnd/plain.lnd" plain.lnd
cp "$TEST_DATA/l1g/L71090081_08120090415_MTL.L1G" .
cp "$TEST_DATA/glcf/000000ABCDEFGHIJKLMNOPQRSTU.glcf" .
: >file

# FOLDER ARGS...: each run writes into a folder that does not exist yet.
while read -r folder args; do
    eval "set -- $args"
    rm -f "$work/scratch"  # a --scratch file must not exist yet
    case "$args" in
        *--batch*) summary="1 converted, 0 failed" ;;  # a batch always sums up
        *) summary="" ;;
    esac
    expect 0 "$summary" -- convert "$@" --scratch "$work/scratch"
    [ -d "$folder" ] && [ -n "$(ls -A "$folder")" ] || fail "$args: nothing in a new $folder"
done <<'EOF_CASES'
new/lnd/         plain.lnd new/lnd/scenes.rsf
new/l1g/         L71090081_08120090415_MTL.L1G new/l1g/bands.hdr
new/glcf/        000000ABCDEFGHIJKLMNOPQRSTU.glcf new/glcf/bands.hdr
new/batch/       tabs/any.tab new/batch/x.tic --batch
new/batchdir/a/  tabs/any.tab x.rsf --batch-dir new/batchdir/a
EOF_CASES

# A component that exists and is not a folder: exit 1, the component named.
while read -r args; do
    eval "set -- $args"
    rm -f "$work/scratch"
    expect 1 "ketrova: $work/file: exists and is not a folder" -- convert "$@" --scratch "$work/scratch"
done <<EOF_CASES
plain.lnd $work/file/scenes.rsf
tabs/any.tab x.tic --batch-dir $work/file/sub
L71090081_08120090415_MTL.L1G $work/file/bands.hdr
EOF_CASES

# A single file is written into an existing folder only: the system's
# reason, and nothing made.
rm -f "$work/scratch"
expect 1 "no/such/out.rsf: cannot open for writing: No such file or directory" -- \
    convert tabs/a.tab no/such/out.rsf --scratch "$work/scratch"
[ ! -e no ] || fail "a single-file conversion made a folder"

# A device is no destination of a conversion that writes into a folder:
# /dev/null would put the scenes and bands into /dev.
for source in plain.lnd L71090081_08120090415_MTL.L1G 000000ABCDEFGHIJKLMNOPQRSTU.glcf; do
    expect 1 "/dev/null: is a device, not a file" -- convert "$source" /dev/null --scratch "$work/dev.$source"
done

finish
