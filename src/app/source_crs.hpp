#pragma once

#include <string>

#include "core/conversion_job.hpp"
#include "formats/registration.hpp"

namespace ketrova {

// The system the source at SrcPath states: a TAB's CoordSys, a .points
// "#CRS:", a Landsat file's projection, or a .prj beside a POLY. None for
// a type that states none; a source that cannot be read is a
// ConversionError.
StatedCrs SourceStatedCrs(const ConversionJob& job);

// Its name for the window ("OSGB 1936 / British National Grid",
// "EPSG:4326"); "" when the source states none or it cannot be read.
std::string SourceCrsName(const ConversionJob& job);

}  // namespace ketrova
