#pragma once

#include <string>

#include "formats/met_footprint.hpp"

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// HDF-EOS metafile at SrcPath (ODL, or ECS XML when its name ends in
// .xml) to a four-point RSF at DstPath: the G-ring corners tied to the
// corner pixels of the frame, options.FrameText when given, else the MODIS
// product's tile, else a 4200 by 4100 image. A MODIS ring's corners are
// named by where they lie, any other in the file's order. The cleaned copy
// of an ODL file that is not MODIS goes to TempFilePath and stays there.
void ConvertMetToRsf(ConversionJob& job, const ConversionOptions& options);

// The same metafile to a POLY outline at DstPath: cloud cover, a date and
// time label, and the four corners, their longitudes continuous across 180
// degrees, moved first when options.L1b is on (not for a MODIS product).
void ConvertMetToPoly(ConversionJob& job, const ConversionOptions& options);

// What ConvertMetToPoly reads of the metafile, the corners as the file
// gives them: the footprint outputs of today's formats start from it.
MetFootprint ReadMetFootprint(const ConversionJob& job);

// Why a run is refused before any file is touched, or "" when it is not: a
// frame text that is not COLUMNSxROWS; the L1B switch on a MODIS product.
std::string MetToRsfRefusal(const ConversionJob& job, const ConversionOptions& options);
std::string MetToPolyRefusal(const ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
