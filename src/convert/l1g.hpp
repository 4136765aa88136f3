#pragma once

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// Landsat metadata at SrcPath (any generation, ODL text or XML) to a BQW
// world file, an HDR header and a .prj for every band file the metadata
// names, in DstDir and named after the band file; a file that names none
// gets the nine world files and ten headers of the old L1G product, named
// after the scene (from SrcTitle). Never DstPath. The cleaned copy goes to
// TempFilePath and stays there. A corner or count that the file does not
// give is an error before anything is written.
void ConvertL1gToBqw(ConversionJob& job, const ConversionOptions& options);

// The four corners as control points at DstPath: map coordinates at the
// corner pixels of the reflective grid.
void ConvertL1gToRsf(ConversionJob& job, const ConversionOptions& options);

// The footprint at DstPath, in latitude and longitude from the corners.
void ConvertL1gToPoly(ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
