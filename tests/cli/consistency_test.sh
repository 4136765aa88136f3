#!/usr/bin/env bash
# One registration, read back every way: every control-point source among
# the fixtures, through every destination that takes points, gives the same
# points and the same fit through `ketrova info --json` and through GDAL's
# and Python's readers; Landsat corners at the pixel centres fit the band
# world file; a reprojection starts from the system the source states; a
# TAB without its Type line and an RSF with negative rows read alike
# everywhere. The checks are in consistency_check.py beside this script.
# Skipped (exit 77) without gdalinfo or Debian's Python with GDAL and NumPy.
set -uo pipefail
for tool in gdalinfo /usr/bin/python3; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "skipped: $tool is not installed" >&2
        exit 77
    }
done
/usr/bin/python3 -c 'import numpy; from osgeo import gdal, osr' 2>/dev/null || {
    echo "skipped: python3-gdal or python3-numpy is not installed" >&2
    exit 77
}
here=$(cd "$(dirname "$0")" && pwd)
: "${SOURCE_ROOT:=$(cd "$here/../.." && pwd)}"
export SOURCE_ROOT GDAL_PAM_ENABLED=NO
source "$here/common.sh"

/usr/bin/python3 "$here/consistency_check.py" "$work/checks" || failures=$((failures + 1))

finish
