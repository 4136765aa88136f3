#pragma once

#include <string>
#include <vector>

#include "formats/registration.hpp"
#include "formats/registration_fit.hpp"

namespace ketrova {

class TextWriter;

// A QGIS georeferencer .points file as a registration. Every layout QGIS
// has written and what others write: an optional "#CRS:" line (WKT1, WKT2,
// EPSG:n, PROJ: the stated system), the header line
// (mapX,mapY,pixelX,pixelY,enable or mapX,mapY,sourceX,sourceY,enable,dX,
// dY,residual, or four columns), rows split on commas (on tabs in the
// oldest files), an enable column or none, blank lines anywhere. QGIS keeps
// the pixel row as sourceY, negative downward from the outer upper-left
// corner: the row is minus sourceY. Every row is a point, a disabled one
// (enable 0) with `enabled` false; each is labelled by its place among the
// rows, from 1. A file whose sourceY are none negative and some positive
// holds a georeferenced layer's coordinates (`layerPositions`). A row of
// fewer than four numbers is a ConversionError naming its line; a file
// without a row is one too.
Registration ReadQgisPoints(const std::string& path);

// The file as QGIS 3 writes it: "#CRS: " and `wkt` when not "", the header
// mapX,mapY,sourceX,sourceY,enable,dX,dY,residual, a row a point with its
// enable flag and, for an enabled point, its offsets from `residuals`
// (given in the order of the enabled points; empty: all 0).
void WriteQgisPoints(TextWriter& out, const std::vector<ControlPoint>& points,
                     const std::string& wkt, const std::vector<PixelOffset>& residuals);

// A number as QGIS writes one (qgsDoubleToString): 17 decimals, trailing
// zeros and a trailing point dropped, "-0" as "0".
std::string QgisNumber(double value);

// The shortest text that reads back as the same value ("%.17G" at most,
// "." as the point): for CSV and MapInfo files that must keep every bit.
std::string ExactNumber(double value);

}  // namespace ketrova
