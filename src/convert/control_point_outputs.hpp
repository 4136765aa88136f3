#pragma once

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// The control points of a TAB, RSF, TIC or .points source at SrcPath
// (ReadControlPointSet) written at DstPath for today's tools.

// A QGIS 3 georeferencer file: "#CRS: " and the system as WKT2 when the
// source names one, the header mapX,mapY,sourceX,sourceY,enable,dX,dY,
// residual, a row per point (sourceY minus the pixel row, enable 1, the
// pixel residuals of the affine fit where three points give one, else 0).
void ConvertToQgisPoints(ConversionJob& job, const ConversionOptions& options);

// A CSV table: label,image_x,image_y,map_x,map_y, the pixel row positive.
void ConvertToPointCsv(ConversionJob& job, const ConversionOptions& options);

// A MapInfo raster registration: the image, Type "RASTER", the points and
// the system as a CoordSys clause made by OSR where the source names one.
void ConvertToMapInfoTab(ConversionJob& job, const ConversionOptions& options);

// A GDAL virtual raster over the registered image (the TAB's File line, or
// the image of the source's name beside it) with the points as its GCPs.
void ConvertToGcpVrt(ConversionJob& job, const ConversionOptions& options);

// A point layer (.geojson, .gpkg, .shp, .kml): a feature per point at its
// map position, in the source's system, with label, column and row.
void ConvertToPointLayer(ConversionJob& job, const ConversionOptions& options);

// A .points source to the old tables: TIC (column, minus the row, X, Y)
// and RSF (numbered rows, the row positive).
void ConvertPointsToTic(ConversionJob& job, const ConversionOptions& options);
void ConvertPointsToRsf(ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
