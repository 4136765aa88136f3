#pragma once

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// A QGIS .points file at SrcPath reprojected into one at DstPath: every
// enabled point's map X and Y converted from the input into the output
// system, its pixel position kept; the "#CRS:" line names the new system
// (WKT2 through GDAL) where GDAL knows it. Residuals belong to a fit in the
// old system and are written as 0; QGIS fits anew when it loads the file.
// A point that does not convert stops the run at its line, nothing written.
void ConvertPointsToPoints(ConversionJob& job, const ConversionOptions& given);

}  // namespace ketrova
