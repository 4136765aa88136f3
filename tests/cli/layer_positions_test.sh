#!/usr/bin/env bash
# A QGIS .points made on a raster that was georeferenced already holds that
# layer's map coordinates as its source positions (sourceY positive), not
# pixels: what carries the points as they are converts them, what needs
# pixel positions refuses them, naming the file, and writes nothing.
. "$(dirname "$0")/common.sh"
command -v gdalinfo >/dev/null || exit 77

cp "$TEST_DATA/points_layer/qgis-maps_map_transformed.tif.points" layer.points
for destination in csv geojson gpkg; do
    expect 0 "" -- convert layer.points "out.$destination"
done
for destination in tfw vrt tab rsf tic; do
    expect 1 "layer.points: its source positions are map coordinates of a layer" -- \
        convert layer.points "out.$destination" --pixel-size fit
    [ ! -e "out.$destination" ] || fail "a .$destination was written from layer coordinates"
done
"$KETROVA" info layer.points --json >info.json || fail "info: $(cat info.json)"
grep -q '"fit": null' info.json || fail "info fits layer coordinates as pixels: $(grep -A2 '"fit"' info.json)"
finish
