#!/usr/bin/env bash
# Into today's tools, judged by their own readers: QGIS's .points layout,
# Python's csv and json, gdalinfo and ogrinfo. Skipped (exit 77) without
# GDAL's programs or Python.
set -uo pipefail
for tool in gdalinfo ogrinfo gdal_create python3; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "skipped: $tool is not installed" >&2
        exit 77
    }
done
source "$(dirname "$0")/common.sh"
export GDAL_PAM_ENABLED=NO
# Each run's scratch file in a private folder of its own.
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

run() { "$KETROVA" convert "$@" 2>err.txt || fail "convert $*: $(cat err.txt)"; }
image() { gdal_create -q -of GTiff -outsize 64 64 -bands 1 -ot Byte "$1" || fail "cannot make $1"; }

# points.py: the TAB's points, and checks of what we wrote against them.
cat >check.py <<'PY'
import csv, json, re, subprocess, sys
NUM = r'\s*([-+]?[\d.]+(?:[eE][-+]?\d+)?)\s*'
def tab(path):
    text = open(path, encoding='latin-1').read()
    return [tuple(map(float, m[:4])) for m in
            re.findall(r'\(%s,%s\)\s*\(%s,%s\)\s*Label\s*"([^"]*)"' % (NUM, NUM, NUM, NUM), text)]
def near(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(b))
def same(got, want, what):
    if len(got) != len(want) or not all(all(near(a, b) for a, b in zip(g, w)) for g, w in zip(got, want)):
        sys.exit('%s: %s, want %s' % (what, got, want))
def gcps(path):
    out = subprocess.run(['gdalinfo', path], capture_output=True, text=True).stdout
    return [tuple(map(float, g[2:4] + g[:2])) for g in
            re.findall(r'\(%s,%s\) -> \(%s,%s,%s\)' % ((NUM,) * 5), out)], out
kind, path, want_path = sys.argv[1:4]
want = tab(want_path)  # map X, map Y, column, row
if kind == 'points':
    lines = [l for l in open(path).read().splitlines() if l.strip() and not l.startswith('#')]
    assert lines[0] == 'mapX,mapY,sourceX,sourceY,enable,dX,dY,residual', lines[0]
    rows = list(csv.reader(lines[1:]))
    assert all(r[4] == '1' for r in rows), rows
    same([(float(r[0]), float(r[1]), float(r[2]), -float(r[3])) for r in rows], want, path)
elif kind == 'csv':
    rows = list(csv.reader(open(path, newline='')))
    assert rows[0] == ['label', 'image_x', 'image_y', 'map_x', 'map_y'], rows[0]
    same([(float(r[3]), float(r[4]), float(r[1]), float(r[2])) for r in rows[1:]], want, path)
elif kind == 'gcps':
    got, out = gcps(path)
    same(got, want, path)
    if not re.search(r'GCP Projection = *\n\S', out):
        sys.exit('%s: no GCP projection' % path)
elif kind == 'placed':
    # GDAL's reading of a TAB beside an image: its GCPs, or the affine
    # transform they fit exactly.
    got, out = gcps(path)
    if got:
        same(got, want, path)
    else:
        o = re.search(r'Origin = \(%s,%s\)' % (NUM, NUM), out)
        p = re.search(r'Pixel Size = \(%s,%s\)' % (NUM, NUM), out)
        if not (o and p):
            sys.exit('%s: GDAL reads no points' % path)
        g = [float(o[1]), float(p[1]), float(o[2]), float(p[2])]
        same([(g[0] + c * g[1], g[2] + r * g[3], c, r) for _, _, c, r in want], want, path)
PY

# Every raster registration: .points, .csv, .vrt hold exactly its points;
# TAB -> RSF -> TAB and TAB -> .points -> TAB keep them as GDAL reads them.
for tab in london 2A-2019-1160-6115-LA93-0M50-E080 gdal_nwt_grd; do
    rm -rf t && mkdir t && cp "$TEST_DATA/tab/$tab.tab" t/s.tab
    registered=$(sed -n 's/^ *File "\(.*\)".*/\1/p' t/s.tab | tr -d '\r')
    image "t/$registered"
    run t/s.tab t/s.points && python3 check.py points t/s.points t/s.tab || fail "$tab .points"
    run t/s.tab t/s.csv && python3 check.py csv t/s.csv t/s.tab || fail "$tab .csv"
    run t/s.tab t/s.vrt && python3 check.py gcps t/s.vrt t/s.tab || fail "$tab .vrt"
    for via in rsf points; do
        run t/s.tab "t/via.$via" && run "t/via.$via" t/back.tab
        image t/back.tif
        python3 check.py placed t/back.tif t/s.tab || fail "$tab -> .$via -> .tab"
        rm -f t/back.tif
    done
    ls -a t | grep -q part && fail "$tab: a part file stayed: $(ls -a t)"
done

# A VRT written into another folder names its image from there, and opens
# from any folder.
mkdir -p vrt_here vrt_there
cp "$TEST_DATA/tab/london.tab" vrt_here/
image vrt_here/london.bil
(cd vrt_here && "$KETROVA" convert london.tab ../vrt_there/l.vrt) || fail "a VRT into another folder"
grep -qF '<SourceFilename relativeToVRT="1">../vrt_here/london.bil</SourceFilename>' vrt_there/l.vrt ||
    fail "the VRT does not name its image from its own folder: $(grep SourceFilename vrt_there/l.vrt)"
(cd / && gdalinfo "$work/vrt_there/l.vrt" >/dev/null 2>&1) || fail "the VRT does not open from another folder"

# MapInfo's File "..." cannot hold a double quote: refused, not cut short.
printf 'mapX,mapY,sourceX,sourceY\n1,2,3,-4\n5,6,7,-8\n' >'q"x.points'
: >'q"x.tif'
expect 1 "holds a double quote, which a MapInfo registration cannot hold" -- convert 'q"x.points' q.tab
[ ! -e q.tab ] || fail "a registration naming a cut-short image was written"

# A local registration (MapInfo's NonEarth) goes everywhere it can be held,
# in its local system; KML, which holds only longitudes and latitudes, is
# refused saying why.
cp "$TEST_DATA/consistency/2761.tab" local.tab
for destination in points geojson gpkg shp; do
    expect 0 "" -- convert local.tab "local.$destination"
done
grep -q '^#CRS: ENGCRS' local.points || fail "the local system is not in the .points: $(head -c 120 local.points)"
expect 1 "local system (MapInfo's NonEarth)" -- convert local.tab local.kml
[ ! -e local.kml ] || fail "a KML of a local registration was written"

# QGIS names its points after their image: map.tif.points places map.tif.
cp "$TEST_DATA/points/allmaps_gcps-qgis.points" map.tif.points
image map.tif
run map.tif.points named.vrt
grep -qF '<SourceFilename relativeToVRT="1">map.tif</SourceFilename>' named.vrt ||
    fail "the VRT of map.tif.points does not name map.tif: $(grep SourceFilename named.vrt)"
run map.tif.points named.tab
grep -qF 'File "map.tif"' named.tab || fail "the TAB of map.tif.points names $(grep File named.tab)"

# The image a virtual raster needs, named when it is missing.
cp "$TEST_DATA/tab/london.tab" nobil.tab
expect 1 "london.bil" -- convert nobil.tab nobil.vrt
[ ! -e nobil.vrt ] || fail "a VRT was written without its image"

# Every real .points file converts with all its points, CSV and back.
for points in "$TEST_DATA"/points/*.points; do
    cp "$points" p.points
    run p.points p.csv
    want=$(grep -v '^#' p.points | grep -c '[0-9]')
    got=$(($(grep -c . p.csv) - 1))
    [ "$got" -eq "$want" ] || fail "$(basename "$points"): $got of $want points in the CSV"
    # A system MapInfo's clauses cannot hold (EPSG:3035: OSR writes its
    # clause without the false easting and northing) is refused, not written
    # 4,000 km off.
    # On a layer georeferenced already, the source positions are no pixels.
    if ! grep -v '^#' p.points | tail -n +2 | cut -d, -f4 | grep -q '^-'; then
        expect 1 "not pixels of an image" -- convert p.points p.tab
        continue
    fi
    if grep -q 'LAEA\|Lambert Azimuthal' p.points; then
        expect 1 "cannot hold all of its parameters" -- convert p.points p.tab
        continue
    fi
    run p.points p.tab
    [ "$(grep -c '^  (' p.tab)" -eq "$want" ] || fail "$(basename "$points"): points lost in the TAB"
done

# A disabled point is left out, and the run says so.
printf 'mapX,mapY,pixelX,pixelY,enable\n1,2,3,-4,1\n5,6,7,-8,0\n9,10,11,-12,1\n' >d.points
expect 0 "1 point is disabled" -- convert d.points d.csv
printf 'label,image_x,image_y,map_x,map_y\r\n1,3,4,1,2\r\n3,11,12,9,10\r\n' >d.want
same d.csv d.want

# Footprints: one polygon in WGS 84 as ogrinfo reads each kind; GeoJSON's
# vertices the G-ring's and points on the meridian where it is split.
for met in "$TEST_DATA"/met/MOD14A1.A2000049.h00v10.006.2015041132152.hdf.met \
    "$TEST_DATA"/met/MYD13Q1.A2002185.h00v09.006.2015149071135.hdf.met \
    "$TEST_DATA"/met/MOD09GQ.A2016358.h13v04.006.2016360104606.hdf.met \
    "$TEST_DATA"/met/MOD11A1.A2022030.h10v05.006.2022031094827.hdf.xml \
    "$TEST_DATA"/l1g/LC08_L1GT_089074_20220506_20220512_02_T2_MTL.txt; do
    rm -rf f && mkdir f && cp "$met" "f/$(basename "$met")"
    src="f/$(basename "$met")"
    for ext in geojson gpkg shp kml; do
        run "$src" "f/m.$ext"
        report=$(ogrinfo -ro -al "f/m.$ext" 2>&1)
        [ "$(grep -c '^OGRFeature(' <<<"$report")" -eq 1 ] &&
            grep -qE '^ +(MULTI)?POLYGON' <<<"$report" &&
            grep -qE 'WGS 84|WGS_1984' <<<"$report" || fail "$(basename "$met") .$ext: $report"
    done
    for companion in shx dbf prj; do
        [ -f "f/m.$companion" ] || fail "$(basename "$met"): no .$companion beside the .shp"
    done
    ls -a f | grep -q part && fail "$(basename "$met"): a part file stayed: $(ls -a f)"
    case "$met" in *.met) ;; *) continue ;; esac
    python3 - "$src" f/m.geojson <<'PY' || fail "$(basename "$met") GeoJSON vertices"
import json, re, sys
text = open(sys.argv[1]).read()
def ring(name):
    body = re.search(r'OBJECT\s*=\s*%s\s.*?VALUE\s*=\s*\(([^)]*)\)' % name, text, re.S).group(1)
    return [float(v) for v in body.split(',')]
la, lo = ring('GRINGPOINTLATITUDE'), ring('GRINGPOINTLONGITUDE')
g = json.load(open(sys.argv[2]))['features'][0]['geometry']
polys = [g['coordinates']] if g['type'] == 'Polygon' else g['coordinates']
verts = [p for poly in polys for p in poly[0]]
on = lambda x, y, a, o: abs(y - a) <= 1e-7 and abs((x - o + 180) % 360 - 180) <= 1e-7
for x, y in verts:
    assert -180 <= x <= 180, x
    assert abs(abs(x) - 180) < 1e-9 or any(on(x, y, a, o) for a, o in zip(la, lo)), (x, y)
for a, o in zip(la, lo):
    assert any(on(x, y, a, o) for x, y in verts), (o, a)
for poly in polys:
    xs = [p[0] for p in poly[0]]
    assert max(xs) - min(xs) <= 180, xs
split = max(lo) - min(lo) > 180
assert (g['type'] == 'MultiPolygon') == split, g['type']
PY
done

# An LND table: a feature per scene; any other name still its RSF files.
cp "$TEST_DATA/lnd/web.lnd" scenes.lnd
run scenes.lnd scenes.geojson
run scenes.lnd scenes.rsf
scenes=$(ls [0-9]*_[0-9]*.rsf | wc -l)
[ "$scenes" -ge 2 ] && [ "$(grep -c '"type": "Feature"' scenes.geojson)" -eq "$scenes" ] ||
    fail "LND footprints: $scenes scenes, $(cat scenes.geojson)"

# Control points as a point layer, in the source's system.
cp "$TEST_DATA/tab/london.tab" pl.tab
run pl.tab pl.gpkg
report=$(ogrinfo -ro -al pl.gpkg 2>&1)
[ "$(grep -c '^  *POINT' <<<"$report")" -eq 3 ] && grep -q 'UTM zone 31N\|Transverse' <<<"$report" ||
    fail "point layer: $report"

# A batch: every registration of a folder to .points, every .points to CSV
# (the whole ".points" replaced), every metafile to a shapefile.
mkdir -p batch/in batch/out
cp "$TEST_DATA/tab/london.tab" "$TEST_DATA/tab/gdal_nwt_grd.tab" "$TEST_DATA"/points/allmaps_*.points \
    "$TEST_DATA"/met/MOD14A1.A2000049.h00v10.006.2015041132152.hdf.met batch/in/
run batch/in/london.tab batch/out/x.points --batch
run batch/in/allmaps_gcps-qgis.points batch/out/x.csv --batch
run batch/in/MOD14A1.A2000049.h00v10.006.2015041132152.hdf.met batch/out/x.shp --batch
for made in london.points gdal_nwt_grd.points allmaps_gcps-qgis.csv allmaps_gcps-qgis-projection.csv \
    MOD14A1.A2000049.h00v10.006.2015041132152.hdf.shp MOD14A1.A2000049.h00v10.006.2015041132152.hdf.dbf; do
    [ -s "batch/out/$made" ] || fail "batch: no $made in $(ls batch/out)"
done

finish
