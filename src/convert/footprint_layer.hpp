#pragma once

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// Scene footprints for today's tools, at DstPath by its extension
// (.geojson, .gpkg, .shp with .shx .dbf .prj, .kml): one polygon feature a
// scene in WGS 84 with the attributes the source has (label, date, time,
// cloud cover, product). A footprint across the 180th meridian is split
// there into a MultiPolygon, every longitude within -180..180.

// From an HDF-EOS metafile (ODL or ECS XML): its G-ring.
void ConvertMetToFootprint(ConversionJob& job, const ConversionOptions& options);
// From Landsat metadata: the four geographic corners.
void ConvertL1gToFootprint(ConversionJob& job, const ConversionOptions& options);
// From an LND table: a feature for each scene.
void ConvertLndToFootprint(ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
