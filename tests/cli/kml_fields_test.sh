#!/usr/bin/env bash
# Every field of a KML output under its own name: read back through OGR,
# each feature's fields equal those of the GeoJSON of the same source.
. "$(dirname "$0")/common.sh"
/usr/bin/python3 -c 'from osgeo import ogr' 2>/dev/null || exit 77

cat >fields.py <<'PY'
import sys
from osgeo import ogr
def features(path):
    source = ogr.Open(path)  # held: the layer dies with it
    layer = source.GetLayer(0)
    out = []
    for feature in layer:
        out.append({feature.GetFieldDefnRef(i).GetName(): feature.GetFieldAsString(i)
                    for i in range(feature.GetFieldCount())})
    return out
kml, json = features(sys.argv[1]), features(sys.argv[2])
if len(kml) != len(json):
    sys.exit('%d features, the GeoJSON %d' % (len(kml), len(json)))
for k, j in zip(kml, json):
    for name, value in j.items():
        got = k.get(name)
        # Exactly as ogr2ogr -f KML gives them from the GeoJSON.
        if got != value:
            sys.exit('%s: KML %r, GeoJSON %r' % (name, got, value))
PY
cp "$TEST_DATA/met/MOD09GQ.A2016358.h13v04.006.2016360104606.hdf.met" scene.met
cp "$TEST_DATA/l1g/LC08_L1GT_089074_20220506_20220512_02_T2_MTL.txt" .
cp "$TEST_DATA/lnd/plain.lnd" scenes.lnd
cp "$TEST_DATA/tab/london.tab" points.tab
for source in scene.met LC08_L1GT_089074_20220506_20220512_02_T2_MTL.txt scenes.lnd points.tab; do
    stem=${source%%.*}
    expect 0 "" -- convert "$source" "$stem.kml"
    expect 0 "" -- convert "$source" "$stem.geojson"
    /usr/bin/python3 fields.py "$stem.kml" "$stem.geojson" ||
        fail "$source: the KML's fields are not the GeoJSON's"
done
finish
