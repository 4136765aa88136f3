# The scratch file that is ours, conversions without one, names in messages,
# read failures and case twins in a batch.
. "$(dirname "$0")/common.sh"

cp "$TEST_DATA/ggt/grid15.ggt" g.ggt
printf 'my notes\n' >notes.txt
printf 'a target\n' >target.txt
ln -s target.txt link.temp
mkdir folder.temp
# A --scratch path that exists, whatever it is, is refused and untouched.
for existing in notes.txt link.temp folder.temp; do
    expect 2 "must not exist yet" -- convert g.ggt t.tic --scratch "$existing"
done
[ "$(cat notes.txt)" = "my notes" ] && [ "$(cat target.txt)" = "a target" ] &&
    [ "$(readlink link.temp)" = target.txt ] && [ -d folder.temp ] || fail "a refused scratch path was changed"
expect 0 "" -- convert g.ggt t.tic --scratch new.temp
[ ! -e new.temp ] || fail "the named scratch file stayed"

# Conversions that use no scratch file never look at the temporary folder.
printf '10 -20 350 870\r\n35.5 -40 1350 1870\r\n' >a.tic
for pair in a.tic:b.rsf b.rsf:c.tic b.rsf:d.poly; do
    TMPDIR=/nonexistent/folder expect 0 "" -- convert "${pair%%:*}" "${pair##*:}"
done
TMPDIR=/nonexistent/folder expect 1 "/nonexistent/folder" -- convert g.ggt u.tic

# Without HOME (a service, a bare container) conversions run as before,
# those with a scratch file and a batch included.
mkdir nohome
for pair in a.tic:nohome/b.rsf g.ggt:nohome/g.tic; do
    env -u HOME -u XDG_CONFIG_HOME "$KETROVA" convert "${pair%%:*}" "${pair##*:}" >out.txt 2>err.txt ||
        fail "without HOME, ${pair%%:*}: $(cat err.txt)"
    [ ! -s err.txt ] || fail "without HOME, ${pair%%:*} printed: $(cat err.txt)"
done
same nohome/b.rsf b.rsf
env -u HOME "$KETROVA" convert "$SOURCE_ROOT/samples/sheet1.tic" nohome/sheet1.rsf 2>err.txt ||
    fail "without HOME, the sample: $(cat err.txt)"
same nohome/sheet1.rsf "$SOURCE_ROOT/samples/sheet1.expected.rsf"

# Names with blanks or control characters are quoted and escaped, one line.
expect 1 "ketrova: 'no such"$'\\n'"name.tic': cannot open" -- convert "no such"$'\n'"name.tic" x.rsf
[ "$(wc -l <err.txt)" -eq 1 ] || fail "a name with a newline gave $(wc -l <err.txt) lines"
expect 1 "ketrova: missing.tic: cannot open" -- convert missing.tic x.rsf

# A GGT source cut short is an error naming it, not the end of the grid.
head -c 100 g.ggt >short.ggt
expect 1 "short.ggt" -- convert short.ggt s.tic

# Two sources that map to one output: the first converts, the second names both.
mkdir in out
cp "$TEST_DATA/tab/sheet_4pt.tab" in/a.TAB
cp "$TEST_DATA/tab/gdal_nwt_grc.tab" in/a.tab
expect 0 "" -- convert in/a.TAB alone.tic
expect 1 "a.TAB" -- convert in/a.tab out/x.tic --batch
grep -q "in/a.tab" err.txt || fail "the twin's message does not name it: $(cat err.txt)"
same out/a.tic alone.tic
finish
