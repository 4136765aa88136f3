#!/usr/bin/env bash
# Runs the built ketrova on fixtures: bytes written, exit statuses, and what
# goes to stdout (nothing) and stderr.
. "$(dirname "$0")/common.sh"

cp "$TEST_DATA/tic_rsf/three.tic" .
printf '10 -20 350 870\r30.50 -40 360.25 880\r-5 0 1E+16 -0.0001\r' >cr.tic
printf '10 -20 350 870\n30.50 -40 360.25 880\n-5 0 1E+16 -0.0001\n' >lf.tic

for tic in three cr lf; do
    expect 0 "" -- convert "$tic.tic" "$tic.rsf"
    same "$tic.rsf" "$TEST_DATA/tic_rsf/three.rsf"
done

expect 0 "" -- convert three.rsf back.tic
printf '10 20 350 870\r\n30.5 40 360.25 880\r\n-5 0 1E+16 -0.0001\r\n' >expected.tic
same back.tic expected.tic

# An empty RSF lacks its header: an error, and the older TIC stays.
: >empty.rsf
expect 1 "ketrova: empty.rsf:1: input past end of file" -- convert empty.rsf back.tic
same back.tic expected.tic
: >empty.tic
expect 0 "" -- convert empty.tic empty.rsf
printf '2 0\r\n' >expected.rsf
same empty.rsf expected.rsf

mkdir -p sub && expect 0 "" -- convert three.tic sub/UPPER.RSF
same sub/UPPER.RSF "$TEST_DATA/tic_rsf/three.rsf"

# Refusals by the selection and the dispatcher, as the window words them.
expect 2 "Don't forget to choose anything!" -- convert three.tic out
expect 2 "Choose source file first!" -- convert notes.txt out.rsf
expect 2 "Choose source file first!" -- convert ab out.rsf
expect 2 "Wrong Pixel Size (may be not numeric)" -- convert map.tab out.tfw
expect 2 "Wrong Pixel Size (may be not numeric)" -- convert map.tab out.tfw --pixel-size 0.0

# No conversion for the pair.
expect 3 "'rsf' source to a 'TIC' destination" -- convert three.rsf out.TIC
[ ! -e out.TIC ] || fail "a refused pair wrote its destination"

# Bad input stops with the file and the line; lines already written stay.
printf '1 -2 3 4\r\n5 six 7 8\r\n' >bad.tic
expect 1 "ketrova: bad.tic:2: not a number: 'six'" -- convert bad.tic bad.rsf
printf '2 2\r\n"1" 2 1 0.00 4 3 0.00 1\r\n' >expected.rsf
same bad.rsf expected.rsf
printf '1 -2 3 4\r\n5 6 7\r\n' >short.tic
expect 1 "ketrova: short.tic:2: input past end of file" -- convert short.tic short.rsf
expect 1 "missing.tic: cannot open for reading: No such file or directory" -- \
    convert missing.tic m.rsf
[ ! -e m.rsf ] || fail "an unreadable source created its destination"
mkdir folder.tic
expect 1 "folder.tic: cannot open for reading: Is a directory" -- convert folder.tic f.rsf
expect 1 "cannot open for writing: No such file or directory" -- \
    convert three.tic no/such/dir/x.rsf

# A scratch file that names the source or the destination would destroy it.
cp three.tic keep.tic
expect 2 "neither the source nor the destination" -- convert keep.tic k.rsf --scratch keep.tic
expect 2 "neither the source nor the destination" -- convert keep.tic k.rsf --scratch ./k.rsf
cmp -s keep.tic three.tic || fail "the source was touched"

# A destination that is the source itself, through any name, is refused
# before the source is emptied; a named pipe is no source and never blocks.
# A same-file run is refused before anything is opened for writing, by
# device and inode, whatever the spelling or link.
ln -s keep.tic link.tic
for same in ./keep.tic link.tic "$PWD/keep.tic"; do
    expect 2 "$same: the destination is the source itself" -- convert keep.tic "$same"
done
cmp -s keep.tic three.tic || fail "a same-file run touched the source"
mkfifo pipe.tic
expect 1 "pipe.tic: cannot open for reading: not a regular file" -- convert pipe.tic p.rsf

# Usage errors.
expect 2 "A subcommand is required" --
expect 2 "" -- convert three.tic
expect 2 "" -- convert three.tic x.rsf --no-such-option
expect 2 "" -- convert three.tic x.tic --out-sys Nowhere
"$KETROVA" --version | grep -qx 'ketrova 0.1.38' || fail "--version"
# Answered before the parser, and the same through it; a version that
# cannot be written is no success.
[ "$("$KETROVA" --version)" = "$("$KETROVA" --version --version 2>/dev/null)" ] ||
    fail "--version alone and through the parser differ"
if [ -w /dev/full ]; then
    "$KETROVA" --version >/dev/full 2>/dev/null && fail "--version into a full disk succeeded"
fi
"$KETROVA" --help | grep -q 'convert' || fail "--help"

finish
