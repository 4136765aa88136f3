#!/usr/bin/python3
"""One registration, read back every way. Each control-point source among the
fixtures goes into each destination that takes points; what was written is
read again through our own reader (`ketrova info --json`) and through GDAL's
and Python's, and must give the source's points and, where three points or
more span a plane, the same six fitted terms. Then: Landsat corners against
the band world files; a reprojection that starts from the system the source
states; a TAB without its Type line; an RSF whose rows are written negative.

Usage: consistency_check.py WORK, with KETROVA and SOURCE_ROOT in the
environment. Prints a FAIL line for each disagreement (source, destination,
reader, what differs) and exits 1 when there is one."""
import csv
import glob
import json
import math
import multiprocessing
import os
import re
import shutil
import subprocess
import sys

import numpy as np
from osgeo import gdal, osr

gdal.UseExceptions()
osr.UseExceptions()

KETROVA = os.environ['KETROVA']
ROOT = os.environ['SOURCE_ROOT']
WORK = sys.argv[1]

# Every control-point layout: the real files and the small ones made for the
# tests. Left out: vector tables, files meant to be refused, and copies.
SOURCES = [
    'tests/data/tab/2A-2019-1160-6115-LA93-0M50-E080.tab',
    'tests/data/tab/gdal_byte_nogeoref.tab',
    'tests/data/tab/gdal_nwt_grc.tab',
    'tests/data/tab/gdal_nwt_grd.tab',
    'tests/data/tab/london.tab',
    'tests/data/tab/rotated_4pt.tab',
    'tests/data/tab/scan_3pt_lf.tab',
    'tests/data/tab/sheet_4pt.tab',
    'tests/data/consistency/TabFileName.tab',
    'tests/data/consistency/2761.tab',
    'samples/sheet1.tab',
    'tests/data/tic_rsf/corners.rsf',
    'tests/data/tic_rsf/three.rsf',
    'tests/data/reproject/gk12.rsf',
    'tests/data/met/aster_scene.expected.rsf',
    'tests/data/ggt/grid21.size10.rsf',
    'tests/data/consistency/negative_rows.rsf',
    'tests/data/tic_rsf/three.tic',
    'tests/data/tic_rsf/zone06.tic',
    'tests/data/reproject/gk12.tic',
    'tests/data/ggt/grid15.tic',
    'samples/sheet1.tic',
    'samples/zone12.tic',
    'tests/data/points/ageb_1990_01.1.01.points',
    'tests/data/points/allmaps_gcps-qgis-projection.points',
    'tests/data/points/allmaps_gcps-qgis.points',
    'tests/data/points/allmaps_out_gcps-qgis-webmercator.points',
    'tests/data/points/hypso_erie_2022_08_27T16_05_36-bin3.points',
    'tests/data/consistency/allmaps_gcps-qgis-projection.disabled.points',
    'samples/sheet2.points',
]
DESTINATIONS = ['rsf', 'tic', 'points', 'csv', 'tab', 'vrt', 'geojson', 'tfw']
# A TIC becomes a world file only through an RSF; a source's own type is a
# reprojection (checked on its own below).
NOT_OFFERED = {('tic', 'tfw')}
# Layouts that carry a point's label; the others number the points.
KEEP_LABELS = {'csv', 'tab', 'vrt', 'geojson'}
# Layouts whose pixel row has no sign: the row is its size.
UNSIGNED_ROWS = {'rsf', 'tic'}
# Made for the tests: its corners span the outer edges of a tiny grid, not
# its pixel centres, so no world file agrees with both.
LANDSAT_LEFT_OUT = {'L71181025_02520000829_MTL.L1G'}

failures = []


def fail(message):
    failures.append('FAIL: ' + message)


def run(args, cwd):
    return subprocess.run([KETROVA] + args, cwd=cwd, capture_output=True, text=True,
                          env=dict(os.environ, TMPDIR=cwd, GDAL_PAM_ENABLED='NO'))


def said(result):
    return 'exit %d: %s' % (result.returncode, result.stderr.strip()[:200])


def lines_of(path, encoding='latin-1'):
    return re.split(r'\r\n|\r|\n', open(path, encoding=encoding, newline='').read())


def source_path(relative):
    return os.path.join(ROOT, relative)


# --- The sources as their layouts define them, read without the program ---

NUM = r'([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)'
TAB_POINT = re.compile(r'\s*\(\s*%s\s*,\s*%s\s*\)\s*\(\s*%s\s*,\s*%s\s*\)\s*Label\s*"([^"]*)"'
                       % (NUM, NUM, NUM, NUM))


class Source:
    def __init__(self, points, image=None, crs=None):
        self.points = points  # (label, column, row, map X, map Y), rows downward
        self.image = image
        self.crs = crs  # the system as the file states it, or None


def read_tab(path):
    points, image, crs = [], None, None
    for line in lines_of(path):
        m = TAB_POINT.match(line)
        if m:
            x, y, c, r = (float(v) for v in m.groups()[:4])
            points.append((m.group(5), c, r, x, y))
        elif re.match(r'\s*File\s', line) and image is None:
            image = re.search(r'"([^"]*)"', line).group(1)
        elif re.match(r'\s*CoordSys\s', line, re.I) and crs is None:
            crs = line.strip()
    return Source(points, image, crs)


def read_rsf(path):
    fields = re.findall(r'"[^"]*"|[^\s,]+', '\n'.join(lines_of(path)[1:]))
    return Source([(f[0].strip('"'), float(f[2]), abs(float(f[1])), float(f[5]), float(f[4]))
                   for f in (fields[i:i + 8] for i in range(0, len(fields) - 7, 8))])


def read_tic(path):
    v = [float(f) for f in re.findall(r'[^\s,]+', open(path).read())]
    return Source([(str(i // 4 + 1), v[i], abs(v[i + 1]), v[i + 2], v[i + 3])
                   for i in range(0, len(v) - 3, 4)])


def read_points(path):
    """A QGIS .points file: its enabled points, numbered by their row in the
    file (the disabled ones counted), and its #CRS text."""
    points, crs, header, row = [], None, None, 0
    for line in lines_of(path, 'utf-8'):
        text = line.strip()
        if not text:
            continue
        if text.startswith('#'):
            if text.startswith('#CRS:') and crs is None:
                crs = text[len('#CRS:'):].strip() or None
            continue
        fields = [f.strip() for f in re.split(r'[,\t]', text)]
        if header is None and not re.fullmatch(NUM, fields[0]):
            header = fields
            continue
        row += 1
        if len(fields) > 4 and fields[4] and float(fields[4]) == 0:
            continue
        x, y, c, r = (float(f) for f in fields[:4])
        points.append((str(row), c, -r if r else 0.0, x, y))
    return Source(points, crs=crs)


def read_csv(path):
    return [(r['label'], float(r['image_x']), float(r['image_y']), float(r['map_x']),
             float(r['map_y'])) for r in csv.DictReader(open(path, newline='', encoding='utf-8'))]


def read_geojson(path):
    return [(f['properties']['label'], f['properties']['column'], f['properties']['row'],
             f['geometry']['coordinates'][0], f['geometry']['coordinates'][1])
            for f in json.load(open(path, encoding='utf-8'))['features']]


READERS = {'tab': read_tab, 'rsf': read_rsf, 'tic': read_tic, 'points': read_points}


def kind_of(name):
    return 'points' if name.endswith('.points') else name.rsplit('.', 1)[1].lower()


# --- Fits ---

def spans_plane(points):
    if len(points) < 3:
        return False
    return np.linalg.matrix_rank(np.array([[1.0, c, r] for _, c, r, _, _ in points])) == 3


def gdal_fit(points):
    """GDAL's least-squares affine fit: (X0, a, b, Y0, d, e) for
    X = X0 + a·column + b·row, Y = Y0 + d·column + e·row."""
    if not spans_plane(points):
        return None
    t = gdal.GCPsToGeoTransform([gdal.GCP(x, y, 0, c, r) for _, c, r, x, y in points], 1)
    return list(t) if t else None


def numpy_fit(points):
    m = np.array([[1.0, c, r] for _, c, r, _, _ in points])
    a = np.linalg.lstsq(m, np.array([p[3] for p in points]), rcond=None)[0]
    b = np.linalg.lstsq(m, np.array([p[4] for p in points]), rcond=None)[0]
    return [a[0], a[1], a[2], b[0], b[1], b[2]]


def terms_differ(got, want):
    """Why two fits differ by more than a billionth of the pixel size in a
    pixel term or a millionth of a pixel in the origin, or ''."""
    if got is None:
        return 'no fit'
    px = max(abs(want[1]), abs(want[2]), abs(want[4]), abs(want[5]))
    for i in range(6):
        tolerance = (1e-6 if i in (0, 3) else 1e-9) * px
        if not abs(got[i] - want[i]) <= tolerance:
            return 'term %d is %.15g, want %.15g (%s)' % (
                i, got[i], want[i], 'origin' if i in (0, 3) else 'pixel term')
    return ''


def world_terms(path):
    """A world file's six lines as GDAL's terms: lines 5 and 6 are the centre
    of the upper-left pixel, half a pixel inside the origin."""
    a, d, b, e, c, f = (float(v) for v in open(path).read().split()[:6])
    return [c - 0.5 * a - 0.5 * b, a, b, f - 0.5 * d - 0.5 * e, d, e]


# --- Point tables and systems ---

def points_differ(got, want, labels=True):
    if len(got) != len(want):
        return '%d points, want %d' % (len(got), len(want))
    for i, (g, w) in enumerate(zip(got, want)):
        where = 'point %d ("%s")' % (i + 1, w[0])
        if labels and g[0] != w[0]:
            return '%s: label "%s"' % (where, g[0])
        for k, name in ((1, 'column'), (2, 'row')):
            if not abs(g[k] - w[k]) <= 1e-9 + 1e-12 * abs(w[k]):
                return '%s: %s %.15g, want %.15g' % (where, name, g[k], w[k])
        for k, name in ((3, 'map X'), (4, 'map Y')):
            if not abs(g[k] - w[k]) <= 1e-12 * max(1.0, abs(w[k])):
                return '%s: %s %.15g, want %.15g' % (where, name, g[k], w[k])
    return ''


def info(path, cwd):
    r = run(['info', path, '--json'], cwd)
    if r.returncode:
        return None, said(r)
    try:
        return json.loads(r.stdout), ''
    except ValueError as e:
        return None, 'not JSON: %s' % e


def info_points(doc):
    return [(p['label'], p['column'], p['row'], p['x'], p['y']) for p in doc['points']]


def srs_of(text):
    s = osr.SpatialReference()
    if text.lstrip().startswith('CoordSys'):
        s.ImportFromMICoordSys(text)
    else:
        s.SetFromUserInput(text)
    s.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    return s


def system_differs(got, want, points):
    """Why the system GOT is not WANT, or '': the same system, or one that
    puts the points in the same place to a millimetre (a MapInfo clause
    names some datums by their ellipsoid only)."""
    try:
        s, t = srs_of(want), srs_of(got)
        if s.IsSame(t, ['IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES',
                        'CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS']):
            return ''
        if s.IsLocal() or t.IsLocal() or not points:
            return 'another system'
        moved = osr.CoordinateTransformation(s, t)
        metre = 1.0 if t.IsProjected() else 1 / 111e3
        for label, _, _, x, y in points:
            q = moved.TransformPoint(x, y)
            if math.hypot(q[0] - x, q[1] - y) > 1e-3 * metre:
                return 'point "%s" at (%.9g, %.9g) of the source is (%.9g, %.9g) in it' % (
                    label, x, y, q[0], q[1])
        return ''
    except RuntimeError as e:
        return 'no transformation between them: %s' % e


def check_system(name, what, got, want, points, note=''):
    if bool(got) != bool(want):
        fail('%s -> %s: %s' % (name, what, 'a system where the source states none: ' + got[:80]
                               if got else 'no system; the source states one'
                               + (' (%s)' % note if note else '')))
    elif got:
        why = system_differs(got, want, points)
        if why:
            fail('%s -> %s: not the source\'s system (%s): %s' % (name, what, why,
                                                                  ' '.join(got.split())[:160]))


def blank_image(path, points):
    """A GeoTIFF with no georeference of its own, as large as the points
    need (sparse, so a large one costs nothing)."""
    cols = max([1] + [math.ceil(c) for _, c, _, _, _ in points])
    rows = max([1] + [math.ceil(abs(r)) for _, _, r, _, _ in points])
    gdal.GetDriverByName('GTiff').Create(path, cols, rows, 1, gdal.GDT_Byte, ['SPARSE_OK=TRUE'])


def gdal_reading(image):
    """What gdalinfo reads for a dataset: GCPs as points, the geotransform,
    the system."""
    doc = json.loads(subprocess.run(['gdalinfo', '-json', image], capture_output=True, text=True,
                                    env=dict(os.environ, GDAL_PAM_ENABLED='NO')).stdout or '{}')
    gcps = doc.get('gcps', {})
    points = [(g.get('id', ''), g['pixel'], g['line'], g['x'], g['y'])
              for g in gcps.get('gcpList', [])]
    system = (gcps.get('coordinateSystem') or doc.get('coordinateSystem') or {}).get('wkt', '')
    return points, doc.get('geoTransform'), system


def gdal_tab(folder, tab, points):
    """GDAL's reading of a TAB beside a blank image of the TAB's own name."""
    os.makedirs(folder)
    shutil.copy(tab, os.path.join(folder, 'g.tab'))
    blank_image(os.path.join(folder, 'g.tif'), points)
    return gdal_reading(os.path.join(folder, 'g.tif'))


# --- 1. The table: every source through every destination ---

def expected_in(dest, points):
    return [(label if dest in KEEP_LABELS else str(i + 1), c,
             abs(r) if dest in UNSIGNED_ROWS else r, x, y)
            for i, (label, c, r, x, y) in enumerate(points)]


def check_readback(name, what, got, want, labels=True, fitted=None):
    """Points read back and, where the source has a fit, the fit of what was
    read back (or the one the reader reports)."""
    why = points_differ(got, want, labels)
    if why:
        fail('%s -> %s: %s' % (name, what, why))
        return
    want_fit = gdal_fit(want)
    if want_fit is not None:
        why = terms_differ(fitted if fitted is not None else gdal_fit(got), want_fit)
        if why:
            k = max(range(len(got)), key=lambda i: max(abs(got[i][3] - want[i][3]),
                                                       abs(got[i][4] - want[i][4])))
            fail('%s -> %s: the fit differs: %s; point %d map (%.17g, %.17g), want (%.17g, %.17g)'
                 % (name, what, why, k + 1, got[k][3], got[k][4], want[k][3], want[k][4]))


def reported_fit(doc):
    return doc['fit'] and doc['fit']['transform']


def raw_sources(path):
    """Each enabled row's (sourceX, sourceY, mapX, mapY) as the .points file writes them."""
    lines = [l for l in open(path, encoding='utf-8') if l.strip() and not l.startswith('#')]
    out = []
    for line in lines[1:]:
        f = [v.strip() for v in line.split(',' if ',' in line else '\t')]
        if len(f) >= 5 and f[4] == '0':
            continue
        out.append((float(f[2]), float(f[3]), float(f[0]), float(f[1])))
    return out


def check_source(relative):
    path = source_path(relative)
    name = os.path.basename(path)
    kind = kind_of(name)
    w = os.path.join(WORK, 'table', relative.replace('/', '_'))
    os.makedirs(w)
    shutil.copy(path, os.path.join(w, name))
    src = READERS[kind](path)
    truth = src.points
    stem = name[:-len('.points')] if kind == 'points' else name.rsplit('.', 1)[0]
    blank_image(os.path.join(w, src.image or stem + '.tif'), truth)
    reference = gdal_fit(truth)
    if reference is not None and terms_differ(numpy_fit(truth), reference):
        fail('%s: GDAL\'s fit and a plain least-squares fit disagree: %s'
             % (name, terms_differ(numpy_fit(truth), reference)))

    # The system the source states, as GDAL (a TAB) or OSR (a #CRS) reads it.
    stated = ''
    if kind == 'tab' and src.crs:
        stated = gdal_tab(os.path.join(w, 'gdal_source'), path, truth)[2]
    elif kind == 'points':
        stated = src.crs or ''

    doc, why = info(name, w)
    if doc is None:
        fail('%s: info --json %s' % (name, why))
        return
    # A .points on a georeferenced layer (sourceY none negative, some
    # positive) holds map coordinates, not pixels: no fit, and what needs
    # pixel positions refuses it.
    layer = kind == 'points' and all(r >= 0 for _, r, _, _ in raw_sources(path)) and \
        any(r > 0 for _, r, _, _ in raw_sources(path))
    if layer:
        for dest in ('rsf', 'tic', 'tab', 'vrt', 'tfw'):
            r = run(['convert', name, 'o.' + dest, '--pixel-size', 'fit'], w)
            if r.returncode != 1 or 'not pixels of an image' not in r.stderr:
                fail('%s -> .%s: layer coordinates taken for pixels: %s' % (name, dest, said(r)))
        if doc.get('fit') is not None:
            fail('%s: info fits layer coordinates as pixels' % name)
        return
    check_readback(name, 'info --json of the source', info_points(doc), truth,
                   fitted=reported_fit(doc))
    check_system(name, 'info --json of the source', doc['coordinate_system'], stated, truth,
                 doc.get('coordinate_system_note', ''))

    offered = {d['extension'] for d in doc['destinations']}
    for dest in DESTINATIONS:
        if dest == kind or (kind, dest) in NOT_OFFERED:
            continue
        if dest not in offered:
            fail('%s: info --json offers no .%s' % (name, dest))
            continue
        out = 'o.' + dest
        r = run(['convert', name, out] + (['--pixel-size', 'fit'] if dest == 'tfw' else []), w)
        if dest == 'tfw' and reference is None:
            if r.returncode == 0:
                fail('%s -> .tfw --pixel-size fit: a world file from points that span no plane'
                     % name)
            continue
        if r.returncode == 1 and dest == 'tab' and 'cannot hold all of its parameters' in r.stderr:
            continue  # MapInfo has no clause for the system: refused, saying so
        if r.returncode:
            fail('%s -> .%s: %s' % (name, dest, said(r)))
            continue
        want = expected_in(dest, truth)
        target = os.path.join(w, out)
        if dest == 'tfw':
            why = terms_differ(world_terms(target), reference)
            if why:
                fail('%s -> .tfw --pixel-size fit: %s' % (name, why))
            continue
        if dest in ('rsf', 'tic', 'points', 'tab'):
            back, why = info(out, w)
            if back is None:
                fail('%s -> .%s: info --json %s' % (name, dest, why))
            else:
                check_readback(name, '.%s (info --json)' % dest, info_points(back), want,
                               fitted=reported_fit(back))
                if dest in ('points', 'tab'):
                    check_system(name, '.%s (info --json)' % dest, back['coordinate_system'],
                                 stated, truth)
        if dest == 'points':
            check_readback(name, '.points (its rows)', read_points(target).points, want)
        elif dest == 'csv':
            check_readback(name, '.csv (Python csv)', read_csv(target), want)
        elif dest == 'geojson':
            check_readback(name, '.geojson (Python json)', read_geojson(target), want)
        elif dest == 'vrt':
            # GDAL writes a VRT's GCPs with pixels to four decimals and map
            # values to thirteen digits: the source's points so written.
            got, _, system = gdal_reading(target)
            held = [(label, round(c, 4), round(r, 4), float('%.12E' % x), float('%.12E' % y))
                    for label, c, r, x, y in want]
            check_readback(name, '.vrt (gdalinfo GCPs)', got, held)
            check_system(name, '.vrt (gdalinfo GCP projection)', system, stated, truth)
        elif dest == 'tab':
            # GDAL reads a TAB beside an image: its GCPs, or the geotransform
            # they fit within a quarter pixel.
            got, transform, system = gdal_tab(os.path.join(w, 'gdal'), target, want)
            if got:
                check_readback(name, '.tab (gdalinfo GCPs)', got, want, labels=False)
            elif transform and reference:
                why = terms_differ(transform, gdal_fit(want))
                if why:
                    fail('%s -> .tab (gdalinfo geotransform): %s' % (name, why))
            else:
                fail('%s -> .tab: GDAL reads neither points nor a geotransform' % name)
            check_system(name, '.tab (gdalinfo)', system, stated, truth)


# --- 2. Landsat: the corners at the pixel centres; their fit is the band world file ---

def mtl_value(text, key):
    m = re.search(r'\b%s\s*(?:=|>)\s*"?(%s)' % (key, NUM[1:-1]), text)
    return float(m.group(1)) if m else None


def mtl_corners(path):
    """The corners of the reflective grid as the metadata gives them: map
    positions of the corner pixels' centres, and the grid's size."""
    text = open(path, encoding='latin-1').read()
    old = mtl_value(text, 'PRODUCT_UL_CORNER_MAPX') is not None
    def corner(c, axis):
        return mtl_value(text, ('PRODUCT_%s_CORNER_MAP%s' if old else
                                'CORNER_%s_PROJECTION_%s_PRODUCT') % (c, axis))
    cols = mtl_value(text, 'PRODUCT_SAMPLES_REF' if old else 'REFLECTIVE_SAMPLES')
    rows = mtl_value(text, 'PRODUCT_LINES_REF' if old else 'REFLECTIVE_LINES')
    at = {'UL': (0.5, 0.5), 'UR': (cols - 0.5, 0.5), 'LR': (cols - 0.5, rows - 0.5),
          'LL': (0.5, rows - 0.5)}
    return [(label, at[c][0], at[c][1], corner(c, 'X'), corner(c, 'Y'))
            for label, c in (('NW', 'UL'), ('NE', 'UR'), ('SE', 'LR'), ('SW', 'LL'))]


def check_landsat(mtl):
    name = os.path.basename(mtl)
    w = os.path.join(WORK, 'landsat', name)
    os.makedirs(w)
    shutil.copy(mtl, os.path.join(w, name))
    for args in (['convert', name, 's.rsf'], ['convert', 's.rsf', 's.tfw', '--pixel-size', 'fit'],
                 ['convert', name, 'out/b.hdr', '--no-prj']):
        r = run(args, w)
        if r.returncode:
            fail('%s: %s: %s' % (name, ' '.join(args), said(r)))
            return
    why = points_differ(read_rsf(os.path.join(w, 's.rsf')).points, mtl_corners(mtl))
    if why:
        fail('%s -> .rsf: not the corner pixels\' centres: %s' % (name, why))
    bands = sorted(glob.glob(os.path.join(w, 'out', '*_[bB]1.bqw')) +
                   glob.glob(os.path.join(w, 'out', '*_b10.bqw')) +
                   glob.glob(os.path.join(w, 'out', '*_[bB]4.bqw')))  # MSS: bands 4 to 7
    if not bands:
        fail('%s: no world file of the first reflective band among %s'
             % (name, sorted(os.listdir(os.path.join(w, 'out')))))
        return
    fit, band = world_terms(os.path.join(w, 's.tfw')), world_terms(bands[0])
    cell = max(abs(band[1]), abs(band[5]))
    off = [abs(fit[i] - band[i]) / cell for i in range(6)]
    if max(off[0], off[3]) > 1e-3 or max(off[1], off[2], off[4], off[5]) > 1e-6:
        fail('%s -> .rsf -> .tfw --pixel-size fit: the fit puts the origin at (%.4f, %.4f), '
             'pixel (%.9g, %.9g); the band world file %s at (%.4f, %.4f), pixel (%.9g, %.9g): '
             '%.3g of a cell off' % (name, fit[0], fit[3], fit[1], fit[5],
                                     os.path.basename(bands[0]), band[0], band[3], band[1],
                                     band[5], max(off)))


# --- 3. A reprojection starts from the system the source states ---

def check_reprojection(relative, target='EPSG:4326'):
    path = source_path(relative)
    name = os.path.basename(path)
    kind = kind_of(name)
    src = READERS[kind](path)
    w = os.path.join(WORK, 'reproject', relative.replace('/', '_'))
    os.makedirs(w)
    shutil.copy(path, os.path.join(w, name))
    system = gdal_tab(os.path.join(w, 'gdal'), path, src.points)[2] if kind == 'tab' else src.crs
    what = '%s -> .%s --out-sys %s (no --in-sys)' % (name, kind, target)
    r = run(['convert', name, 'o.' + kind, '--out-sys', target], w)
    if r.returncode:
        fail('%s: %s' % (what, said(r)))
        return
    got = READERS[kind](os.path.join(w, 'o.' + kind))
    moved = osr.CoordinateTransformation(srs_of(system), srs_of(target))
    want = [(label, c, r) + tuple(moved.TransformPoint(x, y)[:2])
            for label, c, r, x, y in src.points]
    if len(got.points) != len(want):
        fail('%s: %d points, want %d' % (what, len(got.points), len(want)))
        return
    for i, (g, e) in enumerate(zip(got.points, want)):
        if g[:3] != e[:3]:
            fail('%s: point %d: label and pixel %s, want %s' % (what, i + 1, g[:3], e[:3]))
            return
        if abs(g[3] - e[3]) > 1e-7 or abs(g[4] - e[4]) > 1e-7:
            fail('%s: point %d at (%.9f, %.9f); OSR puts it from the source\'s own system at '
                 '(%.9f, %.9f)' % (what, i + 1, g[3], g[4], e[3], e[4]))
            return
    if not got.crs or system_differs(got.crs, target, []):
        fail('%s: the new file does not name %s: %s' % (what, target, got.crs))


# --- 4. A TAB without its Type line: every destination takes it alike ---

def check_untyped(relative):
    path = source_path(relative)
    w = os.path.join(WORK, 'untyped')
    os.makedirs(w)
    text = open(path, encoding='latin-1', newline='').read()
    open(os.path.join(w, 'n.tab'), 'w', encoding='latin-1', newline='').write(
        re.sub(r'(?im)^[ \t]*Type[ \t]+"?RASTER"?[ \t]*(\r\n|\r|\n)', '', text))
    src = read_tab(path)
    blank_image(os.path.join(w, src.image), src.points)
    verdicts = {}
    for dest in DESTINATIONS:
        if dest != 'tab':
            verdicts[dest] = run(['convert', 'n.tab', 'n.' + dest] +
                                 (['--pixel-size', 'fit'] if dest == 'tfw' else []), w).returncode
    if len({code == 0 for code in verdicts.values()}) > 1:
        fail('%s without its Type line: %s' % (os.path.basename(path), ', '.join(
            '.%s %s' % (d, 'accepted' if c == 0 else 'refused (exit %d)' % c)
            for d, c in verdicts.items())))
    elif verdicts['csv'] == 0:
        check_readback(os.path.basename(path) + ' without its Type line', '.csv',
                       read_csv(os.path.join(w, 'n.csv')), src.points)


# --- 5. An RSF whose rows are written negative: its rows run downward all the same ---

def check_negative_rows(relative):
    path = source_path(relative)
    name = os.path.basename(path)
    w = os.path.join(WORK, 'negative')
    os.makedirs(w)
    shutil.copy(path, os.path.join(w, name))
    for args in (['convert', name, 'n.tfw', '--pixel-size', 'fit'], ['convert', name, 'n.csv']):
        r = run(args, w)
        if r.returncode:
            fail('%s: %s: %s' % (name, ' '.join(args), said(r)))
            return
    rows = read_csv(os.path.join(w, 'n.csv'))
    from_csv, world = gdal_fit(rows), world_terms(os.path.join(w, 'n.tfw'))
    if (world[5] < 0) != (from_csv[5] < 0):
        fail('%s -> .tfw: Y pixel size %.9g; its .csv (rows %s) gives %.9g' % (
            name, world[5], ', '.join('%g' % p[2] for p in rows), from_csv[5]))


def collected(check, argument):
    failures.clear()
    try:
        check(argument)
    except Exception as e:  # a reading that breaks is a failure of its own
        fail('%s %s: stopped: %s: %s' % (check.__name__, os.path.basename(argument),
                                         type(e).__name__, e))
    return list(failures)


def main():
    tasks = [(check_source, relative) for relative in SOURCES]
    tasks += [(check_landsat, mtl) for mtl in sorted(glob.glob(source_path('tests/data/l1g/*MTL*')))
              if os.path.basename(mtl) not in LANDSAT_LEFT_OUT]
    for relative in SOURCES:
        crs = READERS[kind_of(relative)](source_path(relative)).crs
        if kind_of(relative) in ('tab', 'points') and crs and 'NonEarth' not in crs:
            tasks.append((check_reprojection, relative))
    tasks.append((check_untyped, 'tests/data/consistency/TabFileName.tab'))
    tasks.append((check_negative_rows, 'tests/data/consistency/negative_rows.rsf'))
    # The runs are independent, each in a folder of its own.
    with multiprocessing.get_context('fork').Pool(min(8, os.cpu_count() or 1)) as pool:
        found = [line for lines in pool.starmap(collected, tasks) for line in lines]
    print('\n'.join(found) if found else 'every reading agrees')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
