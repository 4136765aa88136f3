#pragma once

#include <cstdint>

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// First stage of TAB to RSF and TAB to TIC: every control point of the
// registration at SrcPath becomes one row "X,Y,px,py" of the scratch file
// at TempFilePath, the numbers as the registration spells them. A line
// holding one of the words "version", "table", "charset", "Definition",
// "File", "Type", "CoordSys" or "Units" (case told apart) is dropped first,
// a point named "File 3" too. Lines that are no control point give no row.
// Returns the number of rows; a registration without any, or a point
// line whose four numbers cannot be read, is a ConversionError.
std::int64_t ExtractTabPoints(const ConversionJob& job);

// RSF at DstPath: "2 " and the point count, then one row per point with
// the pixel row made positive.
void ConvertTabToRsf(ConversionJob& job, const ConversionOptions& options);

// TIC at DstPath: px, minus the pixel row, X and Y per point.
void ConvertTabToTic(ConversionJob& job, const ConversionOptions& options);

// TFW or BPW at DstPath from the typed pixel size and the map position of
// the registration's first control point, wherever that point stands and
// whatever its name; with the pixel size "fit", from a least-squares fit
// of every point (a warning for each point more than a pixel off). A .prj
// beside it from the CoordSys clause, unless --no-prj. The scratch file is
// not used. A table of another Type than RASTER is refused by all three.
void ConvertTabToWorld(ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
