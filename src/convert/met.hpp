#pragma once

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// HDF-EOS metafile at SrcPath to a four-point RSF at DstPath: the G-ring
// corners tied to the corner pixels of a 4200 by 4100 image. The cleaned
// copy goes to TempFilePath and stays there.
void ConvertMetToRsf(ConversionJob& job, const ConversionOptions& options);

// The same metafile to a POLY outline at DstPath: cloud cover, a date and
// time label, and the four corners, moved first when options.L1b is on.
void ConvertMetToPoly(ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
