#pragma once

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// MapInfo registration at SrcPath reprojected into one at DstPath: in each
// control point line ("(X,Y) (px,py) Label ...") the map pair converted
// from the input into the output system and written in plain form, the
// rest of the line as read; every other line as read, except the CoordSys
// line (with the Units that follow it), which named the old system: it is
// left out with a warning, as writing MapInfo's clause for the new system
// needs GDAL's OSR. A map value that is no number, or a pair that does not
// convert, stops the run at its line with nothing written; so does a
// registration without any control point.
void ConvertTabToTab(ConversionJob& job, const ConversionOptions& given);

}  // namespace ketrova
