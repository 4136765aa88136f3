#pragma once

#include <cstdint>
#include <string>

#include <vector>

namespace ketrova {

// One row of a QGIS georeferencer .points file: map X and Y, the source
// (pixel) X and Y as QGIS keeps them, Y minus the pixel row.
struct QgisPoint {
    double mapX = 0;
    double mapY = 0;
    double sourceX = 0;
    double sourceY = 0;
    std::int64_t line = 0;    // where the row stands in the file
    std::int64_t number = 0;  // its place among the point rows, from 1, disabled ones counted
};

struct QgisPointsFile {
    std::string system;             // the "#CRS:" text (WKT1, WKT2, EPSG:n, PROJ); "" when none
    std::vector<QgisPoint> points;  // the enabled ones, in file order
    std::int64_t disabled = 0;      // rows with enable 0, left out
};

// Every layout QGIS has written and what others write: an optional "#CRS:"
// line, the header line (mapX,mapY,pixelX,pixelY,enable or
// mapX,mapY,sourceX,sourceY,enable,dX,dY,residual, or four columns), rows
// split on commas (on tabs in the oldest files), an enable column or none,
// blank lines anywhere. A row of fewer than four numbers is a
// ConversionError naming its line.
QgisPointsFile ReadQgisPoints(const std::string& path);

// A number as QGIS writes one (qgsDoubleToString): 17 decimals, trailing
// zeros and a trailing point dropped, "-0" as "0".
std::string QgisNumber(double value);

// The shortest text that reads back as the same value ("%.17G" at most,
// "." as the point): for CSV and MapInfo files that must keep every bit.
std::string ExactNumber(double value);

}  // namespace ketrova
