#pragma once

#include <string>

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// The .prj beside the world file at DstPath: the MapInfo CoordSys clause
// as ESRI WKT, as GDAL writes it, so that GDAL reads the same system from
// it as from the registration. Nothing when the clause is "" or with
// --no-prj. A GDAL that cannot be loaded or cannot read the clause leaves
// the .prj out with a warning; the world file stands either way.
void WriteWorldPrj(const ConversionJob& job, const ConversionOptions& options,
                   const std::string& coordSys);

// DstPath with its extension replaced by ".prj".
std::string PrjPathBeside(const std::string& path);

}  // namespace ketrova
