#!/usr/bin/env bash
# Map positions no system can hold are refused at once, naming the file,
# the line and the value: GDAL, asked to reproject such a point, or a ring
# made continuous turn by turn, would not come back.
. "$(dirname "$0")/common.sh"
command -v gdalinfo >/dev/null || exit 77

points() { printf '#CRS: %s\nmapX,mapY,sourceX,sourceY,enable\n%s,%s,10,-10,1\n1000,2000,20,-20,1\n' "$@"; }

while IFS='|' read -r name crs x y destination message; do
    points "$crs" "$x" "$y" >"$name.points"
    expect 1 "$name.points:3: the map position $message" -- convert "$name.points" "$name.$destination"
    [ ! -e "$name.$destination" ] || fail "$name: a $destination was written"
done <<'CASES'
mercator_far|EPSG:3857|4.4e19|5000|kml|4.4E+19 5000 lies outside what its coordinate system can hold
mercator_far_json|EPSG:3857|4.4e19|5000|geojson|4.4E+19 5000 lies outside what its coordinate system can hold
degrees_beyond|EPSG:4326|600|50|geojson|600 50 is no longitude and latitude
latitude_beyond|EPSG:4326|10|95|gpkg|10 95 is no longitude and latitude
utm_far|EPSG:32633|1e12|5e6|kml|1000000000000 5000000 lies outside what its coordinate system can hold
CASES

# Where the positions are real, they convert.
points EPSG:3857 1000 5000 >near.points
expect 0 "" -- convert near.points near.kml

# A footprint's corner on no map (a metafile's G-ring at 1e19 degrees).
met="$TEST_DATA/met/MOD09GQ.A2016358.h13v04.006.2016360104606.hdf.met"
sed 's/(-65.1500390235674, /(1e19, /' "$met" >far.met
expect 1 "has a corner at longitude 1E+19" -- convert far.met far.geojson
[ ! -e far.geojson ] || fail "a footprint on no map was written"
finish
