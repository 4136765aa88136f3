#pragma once

#include <string>

#include "core/conversion_job.hpp"
#include "core/conversion_options.hpp"

namespace ketrova {

// RSF at SrcPath to a POLY outline at DstPath through its points in file
// order, named SrcBase. With PairsOnly an RSF file without an image of its
// name beside it is skipped: nothing is opened, written or shown.
void ConvertRsfToPoly(ConversionJob& job, const ConversionOptions& options);

// True when a file named like the RSF with "jpg", "tif" or "bmp" in place
// of its last three characters can be read. The extension may be spelt in
// capitals or mixed case (a.JPG), which a case-sensitive file system keeps
// apart from a.jpg.
bool HasPairedImage(const std::string& rsfPath);

}  // namespace ketrova
