#pragma once

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// GLCF Landsat metadata at SrcPath to eight BQW world files and eight HDR
// headers in DstDir, all 30-metre bands of one size, named after the scene
// (from SrcTitle), never after DstPath. The cleaned copy goes to
// TempFilePath and stays there.
void ConvertGlcfToBqw(ConversionJob& job, const ConversionOptions& options);

}  // namespace ketrova
