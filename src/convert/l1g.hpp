#pragma once

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// Landsat L1G metadata at SrcPath to nine BQW world files and ten HDR
// headers in DstDir, named after the scene (from SrcTitle), never after
// DstPath. The cleaned copy goes to TempFilePath and stays there.
void ConvertL1gToBqw(ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
